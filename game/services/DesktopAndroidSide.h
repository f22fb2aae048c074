#pragma once
// The Android side on the desktop: real and local. The games service keeps achievements and
// the leaderboard in the data folder and opens its screens as overlays; sign-in succeeds at
// once; storage permission is held or refused as the data folder's "desktop_side.json" says
// ({"writePermission": true}, the default); screenshots go to "screenshots/" in the data folder
// and "share" shows the file's path in a toast and opens that folder. The same file says
// whether the player counts as in the EU ("inEU": true, the default, so the consent screen is
// shown until accepted) and may put the player in a group of the game type test
// ("abTestGameType": 0 endless, 1 story, 2 both; written to "GameTypeABTesting" at start, as the
// phone's test would; null: the entry is left as it is; absent: a player with no entry gets 2).
// Remote values are the defaults the game sent, overridden by the data folder's
// "remote_config.json" when it exists (an object of remote key to value text or number; a bad file
// is logged and ignored), reported fetched at the next frame. The Android side's ad network shows
// the desktop's advert overlays, with the outcomes of DesktopAdSettings (read from the data
// folder's "ads_desktop.json" at start). Main thread.
#include "game/services/AndroidSide.h"
#include "game/services/GamesServiceSettings.h"
#include "game/services/LocalGamesService.h"

#include <memory>
#include <string>

namespace game {

class DesktopAndroidSide : public IAndroidSide {
public:
    // Reads the games service's store from e's data folder and its titles from the assets.
    explicit DesktopAndroidSide(engine::Engine& e);

    LocalGamesService& store() { return store_; }
    // The path "share" last reported.
    const std::string& lastShared() const { return lastShared_; }
    // What the settings file said (tests may change it).
    bool writePermission() const { return writePermission_; }
    void SetWritePermission(bool granted) { writePermission_ = granted; }
    void SetInEU(bool inEU) { inEU_ = inEU; }

    static constexpr std::string_view SettingsFile = "desktop_side.json";
    static constexpr std::string_view RemoteValuesFile = "remote_config.json";
    // The preference entry the game type test's group goes to.
    static constexpr std::string_view GameTypeABTestingKey = "GameTypeABTesting";
    static constexpr int DefaultGameTypeGroup = 2; // both modes

    bool isInEU() override { return inEU_; }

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
    bool localUserAuthenticated() override { return signedIn_; }
    void authenticateLocalUser(std::function<void(bool)> done) override;
    bool HasWriteExternalPermission() override { return writePermission_; }
    void RequestWritePermission() override;
    std::string GetFolderToWrite() override;
    void SimpleShareDataImageNative(std::string_view path, std::string_view title,
                                    std::string_view text) override;

private:
    // True when the file said the player's test group (a group, or null for none).
    bool ReadSettings();
    // The fetched values: remote_ with remote_config.json's values over it.
    void ReadRemoteValues();
    engine::Engine& engine_;
    LocalGamesService store_;
    std::unique_ptr<GamesServiceSettings> settings_; // null when the file is bad
    RemoteDefaults remote_;
    bool signedIn_ = false;
    bool writePermission_ = true;
    bool inEU_ = true;
    std::string lastShared_;
};

} // namespace game
