#pragma once
// The persistent games-service components (Achievements and SocialPlatform on one object that
// survives scene changes), made once per process from assets/data/games_service.json. A bad
// settings file throws engine::DataError naming the file and the key.
#include "engine/Engine.h"

namespace game {

void EnsureGamesServices(engine::Engine& e);

} // namespace game
