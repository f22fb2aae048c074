// Achievement tiers, single achievements, the leaderboard score and the fixed log lines.
#include "ServicesFixture.h"
#include "engine/Error.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace servicestest;
using game::AchievementCodes;
using Strings = std::vector<std::string>;

// The fixture has combo tiers at 10, 25 and 50. Unlocked() lists the ids sent so far in order, so
// a repeated id in the list means that a tier was sent twice.
TEST(Achievements, ComboTiersUnlockWhenReachedAndOnlyOnceBetweenLoads) {
    Services s;
    s.achievements->CheckAchievement(AchievementCodes::COMBO_ACHIEVEMENT, 9);
    EXPECT_EQ(s.Unlocked(), Strings{});
    s.achievements->CheckAchievement(AchievementCodes::COMBO_ACHIEVEMENT, 10);
    EXPECT_EQ(s.Unlocked(), Strings{"combo_10"});
    // 26 passes the second tier and is about half of the third. It also meets the first, which is
    // not sent again because 10 already unlocked it.
    s.achievements->CheckAchievement(AchievementCodes::COMBO_ACHIEVEMENT, 26);
    EXPECT_EQ(s.Unlocked(), (Strings{"combo_10", "combo_25"}));
    s.achievements->CheckAchievement(AchievementCodes::COMBO_ACHIEVEMENT, 12);
    EXPECT_EQ(s.Unlocked(), (Strings{"combo_10", "combo_25"}));
    // The third tier holds 12, the value reported last, and not 26, the highest one seen.
    EXPECT_EQ(s.achievements->achievementSet.at(AchievementCodes::COMBO_ACHIEVEMENT).Get(2).Value(),
              12);

    // The next run's Load forgets what was sent: a tier still met is sent once more.
    s.achievements->Load({});
    // 12 meets just the first tier, so combo_10 appears a second time while combo_25 does not.
    s.achievements->CheckAchievement(AchievementCodes::COMBO_ACHIEVEMENT, 12);
    EXPECT_EQ(s.Unlocked(), (Strings{"combo_10", "combo_25", "combo_10"}));
    // The tiers were made once.
    EXPECT_EQ(s.achievements->achievementSet.at(AchievementCodes::COMBO_ACHIEVEMENT).Get().size(),
              3u);
}

// With a target of 200, 198 is exactly 99 percent and does not count, while 199 is 99.5 percent
// and does.
TEST(Achievements, ARatioAboveNinetyNinePercentCountsAsReached) {
    Services s;
    s.achievements->CheckAchievement(AchievementCodes::ONERUN_KILLS_ACHIEVEMENT, 198);
    EXPECT_EQ(s.Unlocked(), Strings{});
    s.achievements->CheckAchievement(AchievementCodes::ONERUN_KILLS_ACHIEVEMENT, 199);
    EXPECT_EQ(s.Unlocked(), Strings{"run_200"});

    struct Case {
        int current, total;
        float percent;
    };
    // Ratios above 99 percent become 100, values past the total stay at 100, and a total of 0
    // gives 100 instead of a division by zero.
    const Case cases[] = {{0, 10, 0},    {5, 10, 50},   {198, 200, 99}, {199, 200, 100},
                          {10, 10, 100}, {11, 10, 100}, {3, 0, 100}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::Achievements::calculatePercent(c.current, c.total), c.percent)
            << c.current << "/" << c.total;
}

TEST(Achievements, SingleAchievementsUnlockOnce) {
    Services s;
    s.achievements->CheckAchievement(AchievementCodes::NEARDEATH_RECOVERY_ACHIEVEMENT);
    // The repeated call sends nothing, so the list below has "recovery" once.
    s.achievements->CheckAchievement(AchievementCodes::NEARDEATH_RECOVERY_ACHIEVEMENT);
    s.achievements->CheckAchievement(AchievementCodes::NEARDEATH_AIRSTRIKE_ACHIEVEMENT);
    EXPECT_EQ(s.Unlocked(), (Strings{"recovery", "airstrike"}));
}

// CheckAchievement has a form with a value for tiered codes and one without for single codes. A
// code given to the wrong form, or an unknown one, is logged and nothing is sent.
TEST(Achievements, AWrongFormOrAnUnknownCodeLogsTheFixedTextAndChangesNothing) {
    struct Case {
        // Selects the form to call: true passes a value, false passes the code alone.
        bool tiered;
        AchievementCodes code;
        const char* line;
    };
    const Case cases[] = {
        {false, AchievementCodes::COMBO_ACHIEVEMENT,
         "(Social Platform)  Achievement with code COMBO_ACHIEVEMENT is invalid."},
        {true, AchievementCodes::NEARDEATH_AIRSTRIKE_ACHIEVEMENT,
         "(Social Platform)  Achievement with code NEARDEATH_AIRSTRIKE_ACHIEVEMENT is invalid or "
         "not part of a set."},
        {true, AchievementCodes::UNKNOWN,
         "(Social Platform)  Achievement with code UNKNOWN is invalid or not part of a set."},
    };
    for (const Case& c : cases) {
        Services s;
        LogLines log;
        if (c.tiered)
            s.achievements->CheckAchievement(c.code, 1000);
        else
            s.achievements->CheckAchievement(c.code);
        EXPECT_TRUE(log.Has(c.line)) << c.line;
        EXPECT_TRUE(s.side->calls.empty());
    }
}

TEST(Achievements, AnIndexOutsideTheTiersFailsWithTheFixedText) {
    Services s;
    const game::AchievementSet& set =
        s.achievements->achievementSet.at(AchievementCodes::COMBO_ACHIEVEMENT);
    try {
        // The set has three tiers at indexes 0 to 2, so 3 is the first index outside it.
        set.Get(3);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Invalid index for contained achievement:3");
    }
    // Tiers keep the order of the settings, so index 0 is the lowest target, 10, with its id
    // combo_10.
    EXPECT_EQ(set.Get(0).TargetValue(), 10);
    EXPECT_TRUE(set.Get(0).HasKey("combo_10"));
}

TEST(SocialPlatform, ARecordOf57SendsTheScore57ToTheKillLeaderboard) {
    Services s;
    LogLines log;
    s.social->UpdateScore(57);
    const auto sent = s.side->Named("sendScoreToLeaderboard");
    ASSERT_EQ(sent.size(), 1u);
    // The caller passes only the score. The board comes from the leaderboardIdGP setting.
    EXPECT_EQ(sent[0].text, "board_kills");
    EXPECT_EQ(sent[0].number, 57);
    EXPECT_TRUE(log.Has("(Social Platform) UpdateScore 57"));
}

// At this level 99.5 is not enough. The allowance for ratios above 99 percent is made earlier, in
// calculatePercent, which already returns 100 for them.
TEST(SocialPlatform, ProgressBelowOneHundredReachesNothing) {
    Services s;
    int called = 0;
    s.social->reportProgress("combo_10", 99.5, [&](bool) { ++called; });
    EXPECT_TRUE(s.side->calls.empty());
    EXPECT_EQ(called, 0);
    // A success adds 1 and a failure adds 100, so a final count of 1 proves a single callback that
    // reported success.
    s.social->reportProgress("combo_10", 100.0, [&](bool ok) { called += ok ? 1 : 100; });
    EXPECT_EQ(s.side->Count("unlockAchievement"), 1);
    EXPECT_EQ(called, 1);
}

TEST(SocialPlatform, ScreensAndSignInGoToTheAndroidSideWithTheirLogLines) {
    Services s;
    LogLines log;
    s.social->ShowAchievements();
    s.social->showMainLeaderboard();
    s.social->ShowLeaderboards();
    EXPECT_EQ(s.side->Count("showAchievements"), 1);
    // showMainLeaderboard and ShowLeaderboards both end in the same call on the Android side,
    // hence two.
    EXPECT_EQ(s.side->Count("showLeaderboards"), 2);
    for (const char* line :
         {"(Social Platform) ShowAchievements ", "(Social Platform) showMainLeaderboard ",
          "(Social Platform) ShowLeaderboards "})
        EXPECT_TRUE(log.Has(line)) << line;

    // Signed in by the fixture's Load: not asked again.
    s.social->authenticate();
    EXPECT_EQ(s.side->Count("authenticateLocalUser"), 0);
    // Clearing signedIn makes authenticate ask again, and signInSucceeds set to false makes that
    // attempt fail, which gives the log line below.
    s.side->signedIn = false;
    s.side->signInSucceeds = false;
    s.social->authenticate();
    EXPECT_TRUE(log.Has("(Social Platform) Authenticated :False"));
}

TEST(Achievements, ALaterCopyDestroysItsOwnObject) {
    Services s;
    engine::GameObject* copy = s.h->CreateObject("Copy");
    copy->AddComponent<game::Achievements>();
    // A frame runs before the checks, so the copy has had its chance to destroy its object.
    // Instance() must still be the first component.
    s.h.Frame();
    EXPECT_EQ(game::Achievements::Instance(), s.achievements);
    EXPECT_EQ(s.h->Find("Copy"), nullptr);
}

TEST(GamesServiceSettings, TheShippedFileLoadsAndBadFilesNameTheKey) {
    const auto shipped = game::GamesServiceSettings::Load(std::string(GM_SOURCE_ASSETS) +
                                                          "/data/games_service.json");
    EXPECT_FALSE(shipped.leaderboardIdGP.empty());
    // The index is shared: targets[i] belongs to TieredNames[i], and an empty list would leave
    // that achievement without tiers.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_FALSE(shipped.targets[i].empty()) << game::GamesServiceSettings::TieredNames[i];

    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // A row spoils one place in valid settings. Two Combo targets no longer match the three ids,
    // which is reported at the ids. In [10, 50, 25] the error is at index 2, as 25 does not exceed
    // 50. A target of 0 fails at index 0.
    const Case cases[] = {
        {R"("Combo": [10, 25, 50])", R"("Combo": [10, 25])", "androidKeys.ComboKey"},
        {R"("Combo": [10, 25, 50])", R"("Combo": [10, 50, 25])", "targets.Combo[2]"},
        {R"("Combo": [10, 25, 50])", R"("Combo": [0, 25, 50])", "targets.Combo[0]"},
        {R"("combo_25")", R"("combo_10")", "id \"combo_10\" is used twice"},
        {R"("Leaderboard": "k")", R"("Leaderboard": "k", "Extra": "x")", "titles.Extra"},
        {R"("board_kills")", R"("")", "leaderboardIdGP"},
    };
    for (const Case& c : cases) {
        std::string text = SmallSettings;
        const size_t at = text.find(c.from);
        // If the settings text changes and a fragment is no longer found, the test stops here
        // instead of trying to replace text at an invalid position.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        try {
            game::GamesServiceSettings::Parse(text, "games_service.json");
            // This failure does not end the test, so the remaining rows still run after one is
            // wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const engine::DataError& e) {
            // The message must name both the file and the key, so that whoever edits the settings
            // can find the faulty entry.
            EXPECT_NE(std::string(e.what()).find("games_service.json"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
