// The desktop's advert overlays and their settings file.
#include "game/services/AdvertOverlay.h"
#include "engine/Error.h"
#include "engine/ui/Button.h"
#include "game/services/AdsSettings.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using game::AdvertOverlay;
using game::DesktopAdSettings;
using game::ShowResult;

namespace {

// Opens overlays and records how they end. Open clears result but not ends, so ends counts the
// adverts closed over the whole test.
struct Overlay {
    gmtest::Harness h;
    DesktopAdSettings settings;
    std::optional<ShowResult> result;
    int ends = 0;
    AdvertOverlay* Open(AdvertOverlay::Kind kind) {
        result.reset();
        return AdvertOverlay::Open(h.engine(), kind, settings, [this](ShowResult r) {
            result = r;
            ++ends;
        });
    }
};

} // namespace

TEST(AdvertOverlay, AnInterstitialClosesByItsButtonOnceShownOrByItself) {
    Overlay o;
    AdvertOverlay* ad = o.Open(AdvertOverlay::Kind::Interstitial);
    // The close button starts hidden and appears after closeAfterSeconds. The extra 0.1 below
    // steps clearly past that limit.
    EXPECT_FALSE(ad->closeButton->gameObject()->activeSelf());
    // With a time scale of 0 scaled time stands still, so the button can only appear if the
    // overlay counts unscaled time.
    o.h->time().timeScale = 0; // the game may be frozen under it
    o.h.Seconds(o.settings.closeAfterSeconds + 0.1);
    ASSERT_TRUE(ad->closeButton->gameObject()->activeSelf());
    EXPECT_FALSE(o.result);
    ad->closeButton->onClick.Raise();
    EXPECT_EQ(o.result, ShowResult::Finished);
    EXPECT_EQ(AdvertOverlay::Current(), nullptr);

    // This one is left without a click, so it has to end by its own timer, and ends reaches 2.
    o.Open(AdvertOverlay::Kind::Interstitial);
    o.h.Seconds(o.settings.interstitialSeconds + 0.1);
    EXPECT_EQ(o.result, ShowResult::Finished);
    EXPECT_EQ(o.ends, 2);
}

TEST(AdvertOverlay, ARewardedVideoRewardsAtTheEndOfItsCountdownOrIsSkipped) {
    Overlay o;
    AdvertOverlay* ad = o.Open(AdvertOverlay::Kind::Rewarded);
    // Stops half a second before the end, where no result may exist yet; the next 1.5 seconds
    // carry it one second past the end.
    o.h.Seconds(o.settings.rewardedSeconds - 0.5);
    EXPECT_FALSE(o.result);
    o.h.Seconds(1.5);
    EXPECT_EQ(o.result, ShowResult::Finished);

    ad = o.Open(AdvertOverlay::Kind::Rewarded);
    o.h.Seconds(1);
    ad->skipButton->onClick.Raise();
    EXPECT_EQ(o.result, ShowResult::Skipped);
    // A second advert over a showing one ends the first as skipped.
    o.Open(AdvertOverlay::Kind::Rewarded);
    // The third end after one Finished and one Skipped. Open resets result before the old overlay
    // is closed, so the old advert's end is written after the reset. The new interstitial is still
    // showing and has not been counted.
    o.Open(AdvertOverlay::Kind::Interstitial);
    EXPECT_EQ(o.ends, 3);
}

TEST(DesktopAdSettings, TheFileSetsTheOutcomesAndABadOneIsIgnoredNamingTheKey) {
    // The second argument only names the source of the text; no file is read here.
    const DesktopAdSettings s = DesktopAdSettings::Parse(
        R"({"version": 1, "fill": false, "rewarded": "skip", "rewardedSeconds": 2})", "a.json");
    EXPECT_FALSE(s.fill);
    EXPECT_EQ(s.rewarded, DesktopAdSettings::Rewarded::Skip);
    EXPECT_FLOAT_EQ(s.rewardedSeconds, 2);

    struct Case {
        const char* text;
        const char* key;
    };
    // Three different faults: an unknown word for a known key, a duration of zero, and a key that
    // does not exist. The last one shows that a misspelt key is reported, not silently dropped.
    const Case cases[] = {{R"({"version": 1, "rewarded": "maybe"})", "rewarded"},
                          {R"({"version": 1, "rewardedSeconds": 0})", "rewardedSeconds"},
                          {R"({"version": 1, "fil": true})", "fil"}};
    for (const Case& c : cases) {
        // Parse throws and names the bad key in its message, while LoadFrom below must swallow the
        // same fault and return the defaults.
        try {
            DesktopAdSettings::Parse(c.text, "ads_desktop.json");
            // Reached only if Parse did not throw, which would otherwise go unnoticed.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
        gmtest::TempDir dir;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before LoadFrom opens the file.
        std::ofstream(dir.path() / "ads_desktop.json") << c.text;
        const DesktopAdSettings loaded = DesktopAdSettings::LoadFrom(dir.path());
        EXPECT_TRUE(loaded.fill);
        EXPECT_EQ(loaded.rewarded, DesktopAdSettings::Rewarded::Watch);
    }
}
