/*
 * Creates the long-lived service objects on demand, each from its data file, and does nothing when
 * they are already there. Callers may repeat the calls, since both the registered instance and a
 * search for the component are tried first.
 */
#include "game/services/GamesServices.h"

#include "game/services/Achievements.h"
#include "game/services/GamesServiceSettings.h"
#include "game/services/SocialPlatform.h"

namespace game {

void EnsureGamesServices(engine::Engine& e) {
    // Inside a scene build the new components wake at the end of the batch: ones made earlier
    // in the same build are found as objects.
    if ((Achievements::Instance() || e.FindObjectOfType<Achievements>()) &&
        (SocialPlatform::Instance() || e.FindObjectOfType<SocialPlatform>()))
        return;
    // Loaded before the object is created, so a bad file throws without leaving an empty object
    // behind.
    const GamesServiceSettings settings =
        GamesServiceSettings::Load(e.AssetPath("data/games_service.json"));
    engine::GameObject* go = e.CreateObject("SocialPlatform");
    go->DontDestroyOnLoad();
    // Each half is checked again because one may exist without the other; the new object then
    // carries just the missing one.
    if (!SocialPlatform::Instance() && !e.FindObjectOfType<SocialPlatform>()) {
        auto* social = go->AddComponent<SocialPlatform>();
        social->leaderboardIdGP = settings.leaderboardIdGP;
        social->leaderboardId = settings.leaderboardId;
    }
    if (!Achievements::Instance() && !e.FindObjectOfType<Achievements>())
        go->AddComponent<Achievements>()->Apply(settings);
}

} // namespace game

#include "game/services/AdsImplementation.h"

namespace game {

void EnsureAdsService(engine::Engine& e) {
    if (AdsImplementation::Instance() || e.FindObjectOfType<AdsImplementation>())
        return;
    AdsPlacements placements = AdsPlacements::Load(e.AssetPath("data/ads.json"));
    // Gets the placements while they still hold their values; the component takes them by move
    // below.
    AdsPlacements::SetCurrent(placements);
    engine::GameObject* go = e.CreateObject("AdsImplementation");
    go->DontDestroyOnLoad();
    go->AddComponent<AdsImplementation>()->placements = std::move(placements);
}

} // namespace game
