#pragma once
// The Android side on a phone: each call goes over JNI to the object in the static field
// "activityHandler" of the main activity (looked up at every call), the plugin classes of
// com.gravemire.utilities and the sharing library. Ad callbacks are handed to Java as
// com.quorvel.grave.mire.NativeAdCallback objects carrying a handle; Java's answers come back
// through the entry points of JniEntryPoints.cpp and reach the game through AndroidBridge.
#include "game/services/AndroidSide.h"

#include <jni.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace gmandroid {

// Ad callbacks given to Java, by handle. Thread-safe: Java answers on its own threads.
class AdCallbacks {
public:
    static int64_t Register(game::IAndroidSide::AdCallbackPtr cb);
    static game::IAndroidSide::AdCallbackPtr Find(int64_t handle);
    static void Release(int64_t handle);
    static size_t Count();

private:
    static std::mutex mutex_;
    static std::map<int64_t, game::IAndroidSide::AdCallbackPtr> live_;
    static int64_t next_;
};

class JniAndroidSide : public game::IAndroidSide {
public:
    // vm and activity (a global reference) come from SDL's Android glue.
    JniAndroidSide(JavaVM* vm, jobject activity);
    ~JniAndroidSide() override;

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
    JNIEnv* Env() const;
    // The activity handler object (a local reference), or null with a log line.
    jobject Handler(JNIEnv* env) const;
    // Calls handler.name(signature) with the given arguments; false when it could not.
    bool CallVoid(const char* name, const char* signature, ...) const;
    jobject NewCallback(JNIEnv* env, AdCallbackPtr cb) const;
    jstring Str(JNIEnv* env, std::string_view s) const;
    static std::string FromJava(JNIEnv* env, jstring s);
    // Clears a pending Java exception, logging it; true when there was one.
    static bool Failed(JNIEnv* env, const char* what);

    JavaVM* vm_;
    jobject activity_;
};

} // namespace gmandroid
