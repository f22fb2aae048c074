#pragma once
// The Android side of the app as the game calls it: the activity handler's operations (ad
// network, remote values, games service), the platform's sign-in, the storage permission and
// the sharing library, and the ways its answers come back (ad callbacks, engine messages).
//
// Every call returns at once. Answers may arrive on the Android side's own thread; they reach
// the game only through AndroidBridge, on the main thread: a callback made on the main thread
// runs at once, one made on another thread runs at the start of the next frame. Engine
// messages (`PermissionResult`, `OnRemoteValuesFetched`) are always delivered at the start of
// the next frame, to the components of the object with the target name.
//
// Implementations: DesktopAndroidSide (local and visible), RecordingAndroidSide (tests) and,
// on a phone, the JNI one of the android/ project.
#include "engine/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace game {

// com.gravemire.utilities.AdCallback: how an advert of the Android side's network ends.
class IAdCallback {
public:
    virtual ~IAdCallback() = default;
    // The advert is over or could not be shown; the screen that asked goes on.
    virtual void OnContinueWithFlow() = 0;
    // A rewarded video was watched to the end.
    virtual void OnRewardedEarned() = 0;
    // A rewarded video was closed early or failed.
    virtual void OnRewardedDeclined() = 0;
};

// A component that takes engine messages from the Android side. Delivered on the main thread
// at the start of a frame; returns whether it knows the method.
class IAndroidMessageReceiver {
public:
    virtual bool OnAndroidMessage(std::string_view method, std::string_view value) = 0;

protected:
    ~IAndroidMessageReceiver() = default;
};

// The objects the Android side sends its messages to.
namespace AndroidMessages {
constexpr std::string_view PermissionResult = "PermissionResult";
constexpr std::string_view OnRemoteValuesFetched = "OnRemoteValuesFetched";
// The object carrying InterstitialGameLoad and the one carrying RemoteConfig.
constexpr std::string_view PermissionTarget = "InterstitialGameLoad";
constexpr std::string_view RemoteConfigTarget = "RemoteConfig";
} // namespace AndroidMessages

class IAndroidSide {
public:
    using AdCallbackPtr = std::shared_ptr<IAdCallback>;
    using RemoteDefaults = std::vector<std::pair<std::string, std::string>>;

    virtual ~IAndroidSide() = default;

    // --- activity handler: advertising ---
    virtual void activateSDKs() = 0;
    virtual void loadInsterstitial(std::string_view adUnitId) = 0;
    // OnContinueWithFlow once the advert is over or cannot show.
    virtual void showInsterstitial(std::string_view adUnitId, AdCallbackPtr callback) = 0;
    virtual void loadRewardedVideoAd(std::string_view adUnitId) = 0;
    // OnRewardedEarned only when earned, else OnRewardedDeclined; OnContinueWithFlow on close.
    virtual void showRewardedVideoAd(std::string_view adUnitId, AdCallbackPtr callback) = 0;
    // A story level's first win.
    virtual void logLevelEnded(int level) = 0;

    // --- activity handler: remote values ---
    // The pairs are the defaults; `OnRemoteValuesFetched` follows once values can be read.
    virtual void initRemoteConfig(const RemoteDefaults& defaults) = 0;
    // The key's current text value.
    virtual std::string getRemoteValue(std::string_view key) = 0;

    // --- activity handler: games service ---
    virtual void showAchievements() = 0;
    virtual void showLeaderboards() = 0;
    virtual void sendScoreToLeaderboard(std::string_view leaderboardId, int64_t score) = 0;
    virtual void unlockAchievement(std::string_view achievementId) = 0;
    // The platform's local user, and its sign-in (done(true) when signed in).
    virtual bool localUserAuthenticated() = 0;
    virtual void authenticateLocalUser(std::function<void(bool)> done) = 0;

    // --- consent ---
    // Whether the consent screen applies to the user; the phone's side always says so.
    virtual bool isInEU() { return true; }

    // --- permission ---
    virtual bool HasWriteExternalPermission() = 0;
    // Asks the user; the answer is the message `PermissionResult` ("true" / "false").
    virtual void RequestWritePermission() = 0;

    // --- sharing library ---
    // Folder for screenshots; empty when there is none.
    virtual std::string GetFolderToWrite() = 0;
    virtual void SimpleShareDataImageNative(std::string_view path, std::string_view title,
                                            std::string_view text) = 0;
};

// Holds the engine's Android side and brings its answers onto the main thread.
class AndroidBridge final : public engine::EngineModule {
public:
    // Installs side into e, replacing an earlier one. The calling thread is the main thread.
    static AndroidBridge& Install(engine::Engine& e, std::unique_ptr<IAndroidSide> side);
    static AndroidBridge* Of(engine::Engine& e);
    // The live engine's Android side, or nullptr (then every call is skipped).
    static IAndroidSide* Side();
    // What the program makes its Android side with (the phone's JNI one); unset on the desktop.
    using Factory = std::unique_ptr<IAndroidSide> (*)(engine::Engine& e);
    static void SetPlatformFactory(Factory factory) { platformFactory_ = factory; }
    static Factory PlatformFactory() { return platformFactory_; }

    // Thread-safe. Runs fn now when called on the main thread, else at the next frame's start.
    // Dropped when no bridge is live.
    static void Deliver(std::function<void()> fn);
    // Thread-safe. Queues an engine message for the next frame's start.
    static void SendMessage(std::string target, std::string method, std::string value);

    explicit AndroidBridge(engine::Engine& e);
    ~AndroidBridge() override;
    IAndroidSide* side() const { return side_.get(); }
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // Runs what was queued (start of each frame, on the main thread).
    void OnInput() override;
    // Runs the queue now (tests, and the frame loop through OnInput).
    void Pump();

private:
    struct Message {
        std::string target, method, value;
    };
    static inline Factory platformFactory_ = nullptr;
    engine::Engine& engine_;
    std::unique_ptr<IAndroidSide> side_;
    std::thread::id mainThread_;
    std::mutex mutex_;
    std::vector<std::function<void()>> calls_, running_;
    std::vector<Message> messages_, delivering_;
};

} // namespace game
