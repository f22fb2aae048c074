#include "game/services/DesktopAndroidSide.h"

#include "engine/Error.h"
#include "engine/Log.h"
#include "game/services/AdsSettings.h"
#include "game/services/AdvertOverlay.h"
#include "game/services/GamesServiceOverlay.h"

namespace game {

DesktopAndroidSide::DesktopAndroidSide(engine::Engine& e) : engine_(e), store_(e.dataDir()) {
    store_.Load();
    DesktopAdSettings::Current() = DesktopAdSettings::LoadFrom(e.dataDir());
    try {
        settings_ = std::make_unique<GamesServiceSettings>(
            GamesServiceSettings::Load(e.AssetPath("data/games_service.json")));
    } catch (const std::exception& ex) {
        engine::Log::Error("Games service screens unavailable: %s", ex.what());
    }
}

void DesktopAndroidSide::activateSDKs() {
    engine::Log::Info("Android side: advertising started");
    AdvertOverlay::Prepare(engine_);
}

void DesktopAndroidSide::loadInsterstitial(std::string_view) {}

void DesktopAndroidSide::showInsterstitial(std::string_view, AdCallbackPtr callback) {
    if (!callback)
        return;
    const DesktopAdSettings& s = DesktopAdSettings::Current();
    if (!s.fill || s.fail) {
        callback->OnContinueWithFlow();
        return;
    }
    AdvertOverlay::Open(engine_, AdvertOverlay::Kind::Interstitial, s,
                        [callback](ShowResult) { callback->OnContinueWithFlow(); });
}

void DesktopAndroidSide::loadRewardedVideoAd(std::string_view) {}

void DesktopAndroidSide::showRewardedVideoAd(std::string_view, AdCallbackPtr callback) {
    if (!callback)
        return;
    const DesktopAdSettings& s = DesktopAdSettings::Current();
    auto declined = [callback] {
        callback->OnRewardedDeclined();
        callback->OnContinueWithFlow();
    };
    if (!s.fill || s.fail || s.rewarded == DesktopAdSettings::Rewarded::Skip) {
        declined();
        return;
    }
    AdvertOverlay::Open(engine_, AdvertOverlay::Kind::Rewarded, s,
                        [callback, declined](ShowResult r) {
                            if (r != ShowResult::Finished) {
                                declined();
                                return;
                            }
                            callback->OnRewardedEarned();
                            callback->OnContinueWithFlow();
                        });
}

void DesktopAndroidSide::logLevelEnded(int level) {
    engine::Log::Info("Android side: level %d ended", level);
}

void DesktopAndroidSide::initRemoteConfig(const RemoteDefaults& defaults) {
    remote_ = defaults;
    AndroidBridge::SendMessage(std::string(AndroidMessages::RemoteConfigTarget),
                               std::string(AndroidMessages::OnRemoteValuesFetched), "");
}

std::string DesktopAndroidSide::getRemoteValue(std::string_view key) {
    for (const auto& [k, v] : remote_)
        if (k == key)
            return v;
    return {};
}

void DesktopAndroidSide::showAchievements() {
    if (settings_)
        GamesServiceOverlay::Open(engine_, GamesServiceOverlay::Screen::Achievements, store_,
                                  *settings_);
}

void DesktopAndroidSide::showLeaderboards() {
    if (settings_)
        GamesServiceOverlay::Open(engine_, GamesServiceOverlay::Screen::Leaderboard, store_,
                                  *settings_);
}

void DesktopAndroidSide::sendScoreToLeaderboard(std::string_view id, int64_t score) {
    store_.PostScore(id, score, LocalGamesService::Today());
}

void DesktopAndroidSide::unlockAchievement(std::string_view id) {
    if (store_.Unlock(id, LocalGamesService::Today()))
        engine::Log::Info("Games service: achievement %.*s unlocked", static_cast<int>(id.size()),
                          id.data());
}

void DesktopAndroidSide::authenticateLocalUser(std::function<void(bool)> done) {
    signedIn_ = true;
    if (done)
        done(true);
}

void DesktopAndroidSide::RequestWritePermission() {
    AndroidBridge::SendMessage(std::string(AndroidMessages::PermissionTarget),
                               std::string(AndroidMessages::PermissionResult), "true");
}

std::string DesktopAndroidSide::GetFolderToWrite() {
    return engine_.dataDir().string();
}

void DesktopAndroidSide::SimpleShareDataImageNative(std::string_view path, std::string_view,
                                                    std::string_view) {
    lastShared_ = std::string(path);
    engine::Log::Info("Share: %s", lastShared_.c_str());
}

} // namespace game
