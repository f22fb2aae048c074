#pragma once
// The share popup's layout: the figure, the run's kills against the best run, back and share.
#include "engine/Engine.h"

namespace game {
class SharePanel;
}

namespace game::hud {

// Built hidden under canvas.
SharePanel* BuildSharePanel(engine::Engine& e, engine::Transform* canvas);

} // namespace game::hud
