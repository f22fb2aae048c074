#pragma once
// The persistent games-service components (Achievements and SocialPlatform on one object that
// survives scene changes), made once per process from assets/data/games_service.json. A bad
// settings file throws engine::DataError naming the file and the key.
#include "engine/Engine.h"

namespace game {

void EnsureGamesServices(engine::Engine& e);

} // namespace game

namespace game {

// The persistent advertising service (AdsImplementation with the ad units of
// assets/data/ads.json), made once per process. A bad file throws engine::DataError.
void EnsureAdsService(engine::Engine& e);

} // namespace game
