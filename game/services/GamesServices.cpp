#include "game/services/GamesServices.h"

#include "game/services/Achievements.h"
#include "game/services/GamesServiceSettings.h"
#include "game/services/SocialPlatform.h"

namespace game {

void EnsureGamesServices(engine::Engine& e) {
    if (Achievements::Instance() && SocialPlatform::Instance())
        return;
    const GamesServiceSettings settings =
        GamesServiceSettings::Load(e.AssetPath("data/games_service.json"));
    engine::GameObject* go = e.CreateObject("SocialPlatform");
    go->DontDestroyOnLoad();
    if (!SocialPlatform::Instance()) {
        auto* social = go->AddComponent<SocialPlatform>();
        social->leaderboardIdGP = settings.leaderboardIdGP;
        social->leaderboardId = settings.leaderboardId;
    }
    if (!Achievements::Instance())
        go->AddComponent<Achievements>()->Apply(settings);
}

} // namespace game

#include "game/services/AdsImplementation.h"

namespace game {

void EnsureAdsService(engine::Engine& e) {
    if (AdsImplementation::Instance())
        return;
    AdsPlacements placements = AdsPlacements::Load(e.AssetPath("data/ads.json"));
    AdsPlacements::SetCurrent(placements);
    engine::GameObject* go = e.CreateObject("AdsImplementation");
    go->DontDestroyOnLoad();
    go->AddComponent<AdsImplementation>()->placements = std::move(placements);
}

} // namespace game
