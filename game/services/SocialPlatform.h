#pragma once
// Signs the player in to the games service and forwards unlocks, the one-run kill record and
// the requests for the achievements and leaderboard screens to the Android side. Every call
// is made whether or not the user is signed in; the Android side decides what it does then.
// One persistent instance; a later copy destroys its own object. Main thread only.
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "game/shared/IAchievements.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class IAndroidSide;

class SocialPlatform : public engine::Component, public ISocialPlatform {
public:
    static SocialPlatform* Instance() { return instance; }

    std::string leaderboardIdGP; // the kill-record leaderboard
    std::string leaderboardId;   // not read

    void Awake() override;
    // authenticate() before the first frame.
    void Start() override;
    void OnDestroy() override;

    // Signs in when the local user is not; logs "(Social Platform) Authenticated :True/False".
    void authenticate();
    void UpdateScore(int64_t score) override;
    // Below 100 nothing happens and callback is not called; else the unlock, then
    // callback(true).
    void reportProgress(std::string_view achievementID, double value,
                        engine::Delegate<void(bool)> callback);
    void ShowAchievements();
    void showMainLeaderboard();
    void ShowLeaderboards();
    int64_t GetLastScore() const { return 0; }
    // The Android side every call goes to; nullptr when the app has none.
    static IAndroidSide* GetActivityHandler();

private:
    static inline SocialPlatform* instance = nullptr;
};

} // namespace game
