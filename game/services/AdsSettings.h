#pragma once
// Advertising settings. AdsPlacements are the ad unit ids of the Android side's network, from
// assets/data/ads.json: every interstitial use shares one unit and every rewarded use another;
// the banner unit is listed but the banner is the engine package's. DesktopAdSettings are the
// desktop networks' outcomes, from "ads_desktop.json" in the data folder when it exists.
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

struct AdsPlacements {
    std::string Banner, InterLevelEnd, InterExit, InterEnterGame, RewGameplay, RewMainMenu, RewShop,
        RewDailyGift, RewRoulette;
    std::string gameId; // the engine package's
    bool testMode = false;

    static AdsPlacements Load(const std::filesystem::path& path);
    // The live settings (loaded by the advertising service; the file's values before that).
    static const AdsPlacements& Current();
    static void SetCurrent(const AdsPlacements& p);
};

// How the desktop's adverts end when nobody touches them.
struct DesktopAdSettings {
    enum class Rewarded { Watch, Skip };
    bool fill = true;  // an advert is available
    bool fail = false; // an available advert fails as it starts
    Rewarded rewarded = Rewarded::Watch;
    float rewardedSeconds = 5.0f;     // the countdown to the reward (real time)
    float interstitialSeconds = 4.0f; // then an interstitial closes by itself
    float closeAfterSeconds = 1.0f;   // its close button appears after this

    static constexpr std::string_view FileName = "ads_desktop.json";
    // The file in dir, or the defaults (a bad file is logged, naming the key, and ignored).
    static DesktopAdSettings LoadFrom(const std::filesystem::path& dir);
    static DesktopAdSettings Parse(std::string_view text, std::string displayName);
    // What the desktop networks use now; tests set it.
    static DesktopAdSettings& Current();
};

} // namespace game
