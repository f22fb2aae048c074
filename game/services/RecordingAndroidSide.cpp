/*
 * Operations append a Call to calls through Record, while localUserAuthenticated,
 * HasWriteExternalPermission and GetFolderToWrite just return a settable field and leave no trace
 * there. Both show operations also store their callback, which stays unanswered until a test picks
 * it by index. The test's answers leave through AndroidBridge instead of calling the stored object
 * directly.
 */
#include "game/services/RecordingAndroidSide.h"

namespace game {

void RecordingAndroidSide::Record(std::string_view name, std::string_view text, int64_t number) {
    calls.push_back({std::string(name), std::string(text), number});
}

int RecordingAndroidSide::Count(std::string_view name) const {
    int n = 0;
    for (const Call& c : calls)
        n += c.name == name ? 1 : 0;
    return n;
}

std::vector<RecordingAndroidSide::Call> RecordingAndroidSide::Named(std::string_view name) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

// The index counts interstitial and rewarded shows together: after one interstitial and then one
// rewarded show, 0 is the interstitial's callback and 1 the rewarded one's. An index with no show
// call behind it throws std::out_of_range from at. The lambda holds its own copy of the pointer,
// so later growth of adCallbacks cannot affect it.
void RecordingAndroidSide::ContinueWithFlow(size_t i) const {
    AdCallbackPtr cb = adCallbacks.at(i);
    AndroidBridge::Deliver([cb] { cb->OnContinueWithFlow(); });
}

void RecordingAndroidSide::EarnReward(size_t i) const {
    AdCallbackPtr cb = adCallbacks.at(i);
    AndroidBridge::Deliver([cb] { cb->OnRewardedEarned(); });
}

void RecordingAndroidSide::DeclineReward(size_t i) const {
    AdCallbackPtr cb = adCallbacks.at(i);
    AndroidBridge::Deliver([cb] { cb->OnRewardedDeclined(); });
}

// Sends only the message; writePermission keeps its value, so a test that wants later queries to
// agree sets it as well.
void RecordingAndroidSide::AnswerPermission(bool granted) {
    AndroidBridge::SendMessage(std::string(AndroidMessages::PermissionTarget),
                               std::string(AndroidMessages::PermissionResult),
                               granted ? "true" : "false");
}

void RecordingAndroidSide::activateSDKs() {
    Record("activateSDKs");
}
void RecordingAndroidSide::loadInsterstitial(std::string_view id) {
    Record("loadInsterstitial", id);
}
void RecordingAndroidSide::showInsterstitial(std::string_view id, AdCallbackPtr callback) {
    Record("showInsterstitial", id);
    adCallbacks.push_back(std::move(callback));
}
void RecordingAndroidSide::loadRewardedVideoAd(std::string_view id) {
    Record("loadRewardedVideoAd", id);
}
void RecordingAndroidSide::showRewardedVideoAd(std::string_view id, AdCallbackPtr callback) {
    Record("showRewardedVideoAd", id);
    adCallbacks.push_back(std::move(callback));
}
void RecordingAndroidSide::logLevelEnded(int level) {
    Record("logLevelEnded", {}, level);
}
// The recorded number is how many defaults came in. A second call replaces the earlier defaults
// instead of merging with them.
void RecordingAndroidSide::initRemoteConfig(const RemoteDefaults& defaults) {
    Record("initRemoteConfig", {}, static_cast<int64_t>(defaults.size()));
    remoteDefaults = defaults;
}
// A value in remoteValues wins over a default, even when it is empty. With a default of "5" and a
// remote value of "7" the answer is "7"; without the remote value it is "5", and an unknown key
// gives an empty string.
std::string RecordingAndroidSide::getRemoteValue(std::string_view key) {
    Record("getRemoteValue", key);
    if (auto it = remoteValues.find(key); it != remoteValues.end())
        return it->second;
    for (const auto& [k, v] : remoteDefaults)
        if (k == key)
            return v;
    return {};
}
void RecordingAndroidSide::showAchievements() {
    Record("showAchievements");
}
void RecordingAndroidSide::showLeaderboards() {
    Record("showLeaderboards");
}
void RecordingAndroidSide::sendScoreToLeaderboard(std::string_view id, int64_t score) {
    Record("sendScoreToLeaderboard", id, score);
}
void RecordingAndroidSide::unlockAchievement(std::string_view id) {
    Record("unlockAchievement", id);
}
bool RecordingAndroidSide::localUserAuthenticated() {
    return signedIn;
}
// The outcome is stored before done runs, so a callback that asks localUserAuthenticated sees the
// new state. done runs before this returns, and a failed sign-in also clears an earlier successful
// one.
void RecordingAndroidSide::authenticateLocalUser(std::function<void(bool)> done) {
    Record("authenticateLocalUser");
    signedIn = signInSucceeds;
    if (done)
        done(signInSucceeds);
}
bool RecordingAndroidSide::HasWriteExternalPermission() {
    return writePermission;
}
void RecordingAndroidSide::RequestWritePermission() {
    Record("RequestWritePermission");
}
std::string RecordingAndroidSide::GetFolderToWrite() {
    return folder;
}
void RecordingAndroidSide::SimpleShareDataImageNative(std::string_view path, std::string_view,
                                                      std::string_view) {
    Record("SimpleShareDataImageNative", path);
}

} // namespace game
