#pragma once
#include "engine/Engine.h"

namespace scenes {

// The games service's two menu buttons over the night street, until the main menu holds
// them. `--popup achievements` or `--popup leaderboard` opens that screen at start.
void BuildGamesServicePreview(engine::Engine& e);

} // namespace scenes
