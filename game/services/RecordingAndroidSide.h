#pragma once
// A stand-in Android side for tests: records every call in order with its arguments, keeps the
// ad callbacks it was given, and answers from settable values. Answers a test triggers
// (EarnReward, ...) go through AndroidBridge, so they may be made from any thread.
#include "game/services/AndroidSide.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RecordingAndroidSide : public IAndroidSide {
public:
    struct Call {
        std::string name;   // the operation's name, as in IAndroidSide
        std::string text;   // its string argument (id, key, path), if any
        int64_t number = 0; // its number argument (score, level), if any
    };

    std::vector<Call> calls;
    std::vector<AdCallbackPtr> adCallbacks;                       // in the order of the show calls
    std::map<std::string, std::string, std::less<>> remoteValues; // what getRemoteValue answers
    RemoteDefaults remoteDefaults;                                // what initRemoteConfig got
    bool signedIn = false;
    bool signInSucceeds = true;
    bool writePermission = true;
    std::string folder = "/tmp";

    int Count(std::string_view name) const;
    // The calls named name, in order.
    std::vector<Call> Named(std::string_view name) const;

    // The last ad callback's answers, through the bridge (any thread).
    void ContinueWithFlow(size_t i) const;
    void EarnReward(size_t i) const;
    void DeclineReward(size_t i) const;
    // The permission requester's answer: the message `PermissionResult`.
    static void AnswerPermission(bool granted);

    void activateSDKs() override;
    void loadInsterstitial(std::string_view adUnitId) override;
    void showInsterstitial(std::string_view adUnitId, AdCallbackPtr callback) override;
    void loadRewardedVideoAd(std::string_view adUnitId) override;
    void showRewardedVideoAd(std::string_view adUnitId, AdCallbackPtr callback) override;
    void logLevelEnded(int level) override;
    void initRemoteConfig(const RemoteDefaults& defaults) override;
    std::string getRemoteValue(std::string_view key) override;
    void showAchievements() override;
    void showLeaderboards() override;
    void sendScoreToLeaderboard(std::string_view leaderboardId, int64_t score) override;
    void unlockAchievement(std::string_view achievementId) override;
    bool localUserAuthenticated() override;
    void authenticateLocalUser(std::function<void(bool)> done) override;
    bool HasWriteExternalPermission() override;
    void RequestWritePermission() override;
    std::string GetFolderToWrite() override;
    void SimpleShareDataImageNative(std::string_view path, std::string_view title,
                                    std::string_view text) override;

private:
    void Record(std::string_view name, std::string_view text = {}, int64_t number = 0);
};

} // namespace game
