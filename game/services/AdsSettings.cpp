/*
 * Reads the two advert settings files and holds the values in use. The ad unit file is strict: a
 * missing or empty id is reported through Fail. The desktop file is optional, and trouble with it
 * ends in the defaults. Both current values live in function-local statics, which are built on
 * first use and therefore ready whatever the order of static initialisation.
 */
#include "game/services/AdsSettings.h"

#include "engine/Data.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <system_error>

namespace game {

namespace {
AdsPlacements& Live() {
    static AdsPlacements p;
    return p;
}
} // namespace

AdsPlacements AdsPlacements::Load(const std::filesystem::path& path) {
    const engine::DataFile file = engine::DataFile::Load(path);
    const engine::DataObject root = file.Root();
    // An empty id is refused here, with its key named, instead of surfacing later as an advert
    // that does not load.
    auto id = [&](std::string_view key) {
        std::string v = root.String(key);
        if (v.empty())
            root.Fail(key, "expected a non-empty ad unit id");
        return v;
    };
    AdsPlacements p;
    p.gameId = id("gameId");
    p.testMode = root.Bool("testMode");
    p.Banner = id("bannerUnit");
    // One unit id is copied into each use, so the callers' separate placements all carry the same
    // text.
    p.InterLevelEnd = p.InterExit = p.InterEnterGame = id("interstitialUnit");
    p.RewGameplay = p.RewMainMenu = p.RewShop = p.RewDailyGift = p.RewRoulette = id("rewardedUnit");
    root.Finish();
    return p;
}

const AdsPlacements& AdsPlacements::Current() {
    return Live();
}

void AdsPlacements::SetCurrent(const AdsPlacements& p) {
    Live() = p;
}

DesktopAdSettings DesktopAdSettings::Parse(std::string_view text, std::string displayName) {
    const engine::DataFile file = engine::DataFile::Parse(text, std::move(displayName));
    const engine::DataObject root = file.Root();
    DesktopAdSettings s;
    // The member's own initial value is passed as the default, so a file may give just the keys it
    // changes: {"fail": true} keeps fill true and the rewarded video at 5 seconds.
    s.fill = root.Bool("fill", s.fill);
    s.fail = root.Bool("fail", s.fail);
    const std::string rewarded = root.String("rewarded", "watch");
    if (rewarded == "watch")
        s.rewarded = Rewarded::Watch;
    else if (rewarded == "skip")
        s.rewarded = Rewarded::Skip;
    else
        root.Fail("rewarded", "expected \"watch\" or \"skip\"");
    s.rewardedSeconds = root.Float("rewardedSeconds", 0.5f, 60, s.rewardedSeconds);
    s.interstitialSeconds = root.Float("interstitialSeconds", 0.5f, 60, s.interstitialSeconds);
    s.closeAfterSeconds = root.Float("closeAfterSeconds", 0, 60, s.closeAfterSeconds);
    root.Finish();
    return s;
}

DesktopAdSettings DesktopAdSettings::LoadFrom(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / FileName;
    std::error_code ec;
    // The error_code form does not throw for a file system error; it returns false, so a path that
    // cannot be examined counts as no file.
    if (!std::filesystem::exists(path, ec))
        return {};
    try {
        std::string text, error;
        // A file that cannot be read takes the same way out as a malformed one, through the
        // handler below.
        if (!engine::Files::ReadAll(path, text, &error))
            throw engine::DataError(path.string() + ": " + error);
        return Parse(text, path.string());
    } catch (const std::exception& ex) {
        engine::Log::Error("Desktop advert settings ignored: %s", ex.what());
        return {};
    }
}

DesktopAdSettings& DesktopAdSettings::Current() {
    static DesktopAdSettings s;
    return s;
}

} // namespace game
