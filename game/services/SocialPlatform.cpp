/*
 * Awake claims the single instance and Start signs in for that instance alone. Later requests
 * fetch the Android side anew each time and are skipped when there is none, so no pointer to it is
 * kept here.
 */
#include "game/services/SocialPlatform.h"

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "game/services/AndroidSide.h"

namespace game {

void SocialPlatform::Awake() {
    if (!engine::Singleton<SocialPlatform>::Claim(this))
        return;
    instance = this;
}

void SocialPlatform::Start() {
    if (instance == this)
        authenticate();
}

void SocialPlatform::OnDestroy() {
    engine::Singleton<SocialPlatform>::Release(this);
    // A copy that never became the instance is destroyed too; the comparison keeps it from
    // clearing the pointer to the live one.
    if (instance == this)
        instance = nullptr;
}

IAndroidSide* SocialPlatform::GetActivityHandler() {
    return AndroidBridge::Side();
}

void SocialPlatform::authenticate() {
    IAndroidSide* side = GetActivityHandler();
    if (side && side->localUserAuthenticated())
        return;
    if (!side) {
        engine::Log::Info("(Social Platform) Authenticated :False");
        return;
    }
    // The lambda captures nothing, so an answer that arrives after this object is gone is still
    // harmless to it.
    side->authenticateLocalUser([](bool ok) {
        engine::Log::Info("(Social Platform) Authenticated :%s", ok ? "True" : "False");
    });
}

void SocialPlatform::UpdateScore(int64_t score) {
    engine::Log::Info("(Social Platform) UpdateScore %lld", static_cast<long long>(score));
    if (IAndroidSide* side = GetActivityHandler())
        side->sendScoreToLeaderboard(leaderboardIdGP, score);
}

void SocialPlatform::reportProgress(std::string_view achievementID, double value,
                                    engine::Delegate<void(bool)> callback) {
    // A value of 99.9 stops here and 100 unlocks; partial progress is not stored or forwarded. The
    // callback's true means the threshold was reached, and it comes even without an Android side.
    if (value < 100.0)
        return;
    if (IAndroidSide* side = GetActivityHandler())
        side->unlockAchievement(achievementID);
    if (callback)
        callback(true);
}

void SocialPlatform::ShowAchievements() {
    engine::Log::Info("(Social Platform) ShowAchievements ");
    if (IAndroidSide* side = GetActivityHandler())
        side->showAchievements();
}

void SocialPlatform::showMainLeaderboard() {
    engine::Log::Info("(Social Platform) showMainLeaderboard ");
    if (IAndroidSide* side = GetActivityHandler())
        side->showLeaderboards();
}

void SocialPlatform::ShowLeaderboards() {
    engine::Log::Info("(Social Platform) ShowLeaderboards ");
    if (IAndroidSide* side = GetActivityHandler())
        side->showLeaderboards();
}

} // namespace game
