/*
 * Checks the roulette from the choice of prize to the wait for the next spin, and the reading of
 * the gifts file behind it. One preference holds the index of the next prize and moves on when the
 * screen opens, before anything is claimed; another holds the time of the last claim, from which
 * the wait is counted. The fixture's tests mostly load the scene and let time run, while the last
 * two build a strip by hand or parse text in a harness of their own.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/menus/ButtonRoulettetController.h"
#include "game/menus/CountDownText.h"
#include "game/menus/GiftsArt.h"
#include "game/menus/GiftsData.h"
#include "game/menus/ItemRoulette.h"
#include "game/menus/RoulleteController.h"
#include "tests/game/menus/GiftsFixture.h"

namespace giftstest {
namespace {

using game::ItemRouletteType;
using game::RoulleteController;
using game::PrefKeys::lastRouletteDate;
using game::PrefKeys::lastRoulleteItem;

// Returns null when the object or its component is missing. The result belongs to the loaded
// scene, so it has to be fetched again after each Load.
RoulleteController* Roulette(engine::Engine& e) {
    engine::GameObject* o = e.Find("RoulleteController");
    return o ? o->GetComponent<RoulleteController>() : nullptr;
}

TEST_F(GiftsTest, FirstSpinEverAwardsTheFirstPrizeAndAdvancesTheIndex) {
    EXPECT_TRUE(RoulleteController::IsAvaliable());
    Load("Roulette");
    RoulleteController* r = Roulette(h.engine());
    ASSERT_NE(r, nullptr);
    // The expected values are read from the same file as the game uses, so the test still holds
    // when the prizes in it change.
    const game::GiftsData data = game::GiftsData::Load(h.engine());
    ASSERT_NE(r->_awardedItem, nullptr);
    EXPECT_EQ(r->_awardedItem->type, data.prizes[0].type);
    EXPECT_EQ(r->_awardedItem->Ammount, data.prizes[0].amount);
    // The index has moved on after the first frame, with no spin finished and no claim made.
    // Leaving the screen early therefore does not bring the same prize back.
    EXPECT_EQ(game::PrefKeys::Get(prefs(), lastRoulleteItem), 1);
    // The prize is the third item from the end of the strip.
    ASSERT_EQ(r->lstItemsCreated.size(), static_cast<size_t>(data.maxItems));
    EXPECT_EQ(r->lstItemsCreated[static_cast<size_t>(data.maxItems - 3)], r->_awardedItem);
}

TEST_F(GiftsTest, AfterTheLastPrizeTheFirstComesAgain) {
    const game::GiftsData data = game::GiftsData::Load(h.engine());
    // The stored index is the prize to award now, so the last valid one is size - 1. After it the
    // index wraps to 0 and never equals the size.
    const int last = static_cast<int>(data.prizes.size()) - 1;
    game::PrefKeys::Set(prefs(), lastRoulleteItem, last);
    Load("Roulette");
    EXPECT_EQ(Roulette(h.engine())->_awardedItem->Ammount, data.prizes.back().amount);
    EXPECT_EQ(game::PrefKeys::Get(prefs(), lastRoulleteItem), 0);
}

TEST_F(GiftsTest, SpinStopsOnThePrizeThenClaimPaysOnceAndStartsTheWait) {
    Load("Roulette");
    RoulleteController* r = Roulette(h.engine());
    EXPECT_FALSE(r->btnClaim->gameObject()->activeSelf());
    // 4.5 s in all, past the end of the spin, which spun() confirms.
    h.Seconds(1.0 + 3.0 + 0.5);
    EXPECT_TRUE(r->spun());
    EXPECT_FLOAT_EQ(r->StripPosition(), r->endPosition);
    // The prize's slot sits under the pointer at the end position.
    const float slot = static_cast<float>(r->MaxItemsToCompleteRoulette - 3) * r->itemSpacing;
    EXPECT_NEAR(r->endPosition + slot, 0, r->itemSpacing * 0.05f);
    EXPECT_TRUE(r->btnClaim->gameObject()->activeSelf());
    EXPECT_EQ(r->countSounds, 17); // 16 ticks, the 17th stops the repetition

    const int brains = store().brains();
    // No frame runs between the two taps, so the first must block the second inside the handler
    // itself.
    r->btnClaim_clicked();
    r->btnClaim_clicked(); // a second tap pays nothing more
    EXPECT_EQ(store().brains(), brains + r->_awardedItem->Ammount);
    EXPECT_FALSE(r->btnClaim->interactable);
    // Stored with its time of day, because this wait is counted in hours from the claim and not up
    // to midnight.
    EXPECT_EQ(game::PrefKeys::Get(prefs(), lastRouletteDate), "12/25/2026 10:00:00");
    EXPECT_FALSE(RoulleteController::IsAvaliable());
}

TEST_F(GiftsTest, ClaimDoubleAfterTheVideoOrNothingWhenItIsSkipped) {
    // The skipped video comes first: it leaves the prize unpaid and both buttons usable, so the
    // player can still claim.
    for (bool earn : {false, true}) {
        SCOPED_TRACE(earn);
        UseAds(earn);
        game::PrefKeys::Set(prefs(), lastRouletteDate, "");
        Load("Roulette");
        RoulleteController* r = Roulette(h.engine());
        h.Seconds(4.5);
        // Adding both currencies makes the check work for a prize of either kind. The prize can
        // differ between the passes, as each opening moves the index on.
        const int before = store().brains() + store().diamonds();
        r->btnClaimVideo_clicked();
        h.Frame();
        EXPECT_EQ(store().brains() + store().diamonds(),
                  before + (earn ? 2 * r->_awardedItem->Ammount : 0));
        EXPECT_EQ(r->btnClaim->interactable, !earn);
        EXPECT_EQ(r->btnClaimX2->interactable, !earn);
    }
}

TEST_F(GiftsTest, WaitIsSixHoursFromTheClaimAndTheButtonCountsItDown) {
    game::PrefKeys::Set(prefs(), lastRouletteDate, "12/25/2026 10:00:00");
    // Today's gift is taken, so the menu shows the roulette button.
    game::PrefKeys::Set(prefs(), game::PrefKeys::lastDailyGiftDate, "12/25/2026 00:00:00");
    // 10:00 plus six hours is 16:00, so 30 seconds are left.
    WallClock::Set(WallClock::FromFields(2026, 12, 25, 15, 59, 30));
    EXPECT_EQ(RoulleteController::TimeLeftForNext(), 30);
    EXPECT_FALSE(RoulleteController::IsAvaliable());

    engine::GameObject* menu = h->CreateObject("Menu");
    menu->AddComponent<engine::ui::Canvas>();
    game::GiftsArt::BuildGiftButtons(h.engine(), menu->transform(), engine::ui::Anchor::Center,
                                     {0, 0}, 120);
    h.Frame();
    engine::GameObject* roulette = h->Find("btnRoulette");
    ASSERT_NE(roulette, nullptr);
    auto* button = roulette->GetComponent<game::ButtonRoulettetController>();
    ASSERT_FALSE(button->Active());
    auto* countdown = button->_countDownText;
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->_txtCountDown->text(), "00:00:30");
    // The clock is frozen and frames do not move it, so the test advances it by hand. The frames
    // that follow only give the text time to refresh.
    WallClock::Advance(29);
    h.Frames(3);
    EXPECT_EQ(countdown->_txtCountDown->text(), "00:00:01");
    WallClock::Advance(1);
    h.Frames(3);
    EXPECT_TRUE(button->Active());
    // The countdown has to stop by itself when the button becomes active.
    EXPECT_FALSE(countdown->_started);
    // 16:00 exactly is the end of the wait.
    EXPECT_TRUE(RoulleteController::IsAvaliable());
}

TEST_F(GiftsTest, StoredClaimDatesThatCannotBeTrustedNeverLockTheRouletteLonger) {
    struct Case {
        const char* stored;
        int64_t timeLeft;
        const char* logged;
    };
    // A date that cannot be read, or a day 32, gives no wait at all. A claim three days ahead
    // gives the full wait from now, not that wait plus three days.
    const Case cases[] = {
        {"not a date", 0, "\"lastRouletteDate\" holds no date"},
        {"12/32/2026 10:00:00", 0, "\"lastRouletteDate\" holds no date"},
        // The clock was set back: the claim counts as made now, not in three days.
        {"12/28/2026 10:00:00", RoulleteController::TimeToEnableNextRoulette, "in the future"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Made anew for each case, so that a line logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        game::PrefKeys::Set(prefs(), lastRouletteDate, c.stored);
        EXPECT_EQ(RoulleteController::TimeLeftForNext(), c.timeLeft);
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged));
        }
    }
}

TEST(RouletteStrip, TwoFillersAlternateAndAShortStripStartsWithThePrize) {
    gmtest::Harness h(7);
    engine::GameObject* o = h->CreateObject("R");
    auto* r = o->AddComponent<RoulleteController>();
    // The fields are filled before the first frame, since the strip is built from them during it.
    r->ItemsAvaliable = {{ItemRouletteType::Coins, 10}, {ItemRouletteType::Diamonds, 1}};
    r->ItemsToWin = {{ItemRouletteType::Coins, 999}};
    r->MaxItemsToCompleteRoulette = 40;
    h.Frame();
    for (size_t i = 1; i < r->lstItemsCreated.size(); ++i) {
        const game::ItemRoulette* a = r->lstItemsCreated[i - 1];
        const game::ItemRoulette* b = r->lstItemsCreated[i];
        // Pairs with the prize in them are left out, because its type is Coins and may match a
        // neighbour. Among the rest, two fillers with no equal neighbours must alternate.
        if (a != r->_awardedItem && b != r->_awardedItem) {
            EXPECT_NE(a->type, b->type) << i;
        }
    }

    engine::GameObject* o3 = h->CreateObject("R3");
    auto* r3 = o3->AddComponent<RoulleteController>();
    r3->ItemsAvaliable = r->ItemsAvaliable;
    r3->ItemsToWin = r->ItemsToWin;
    // Three is the shortest strip that has a third item from the end: 3 - 3 = 0 puts the prize
    // first.
    r3->MaxItemsToCompleteRoulette = 3;
    h.Frame();
    ASSERT_EQ(r3->lstItemsCreated.size(), 3u);
    EXPECT_EQ(r3->lstItemsCreated[0], r3->_awardedItem);
}

TEST(GiftsData, ShippedFileLoadsAndBadOnesNameTheKey) {
    gmtest::Harness h;
    const game::GiftsData shipped = game::GiftsData::Load(h.engine());
    EXPECT_EQ(shipped.days.size(), 15u);
    EXPECT_GE(shipped.fillers.size(), 2u);

    // A valid file except for DAYS, which is replaced by the list of days. Each bad case changes
    // one thing in it, so an error can have only one cause.
    const std::string good = R"({"version":1,"roulette":{"fillers":[{"type":"Coins","amount":1},
        {"type":"Diamonds","amount":1}],"prizes":[{"type":"Coins","amount":5}],"maxItems":30,
        "timeInSeconds":3,"endPosition":-9385.7,"itemSpacing":347.6,"speedCurve":[[0,0],[1,1]]},
        "dailyGift":{"days":[DAYS]}})";
    std::string days;
    for (int i = 0; i < 15; ++i)
        days += std::string(i ? "," : "") + R"({"type":"Coins","amount":10})";
    // Replaces the first place where from occurs, then DAYS. The text in from must match the
    // sample exactly, line breaks included, or replace throws for a position that was not found.
    auto with = [&](std::string from, std::string to, std::string d) {
        std::string s = good;
        if (!from.empty())
            s.replace(s.find(from), from.size(), to);
        s.replace(s.find("DAYS"), 4, d);
        return s;
    };
    EXPECT_NO_THROW(game::GiftsData::Parse(with("", "", days), "gifts.json"));
    struct Case {
        std::string from, to, dayList, key;
    };
    // Cuts the first entry and its comma: find stops at the closing brace, and 2 more characters
    // pass the brace and the comma.
    const std::string fourteen = days.substr(days.find("},") + 2);
    // In order: a filler of a kind that is not accepted, a single filler, one day too few, a curve
    // whose first value goes back from 0.5 to 0.2, a strip too short for a third item from the
    // end, and a missing key.
    const Case cases[] = {
        {R"({"type":"Diamonds","amount":1})", R"({"type":"Chest","amount":1})", days, "type"},
        {R"(,
        {"type":"Diamonds","amount":1}])",
         "]", days, "fillers"},
        {"", "", fourteen, "days"},
        {"[[0,0],[1,1]]", "[[0.5,0],[0.2,1]]", days, "speedCurve"},
        {R"("maxItems":30)", R"("maxItems":2)", days, "maxItems"},
        {R"("itemSpacing")", R"("spacing")", days, "itemSpacing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            game::GiftsData::Parse(with(c.from, c.to, c.dayList), "gifts.json");
            // Reached only when Parse accepts the bad text. It does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            // The message has to name both the file and the key, so that whoever edits the data
            // can find the mistake.
            EXPECT_NE(std::string(e.what()).find("gifts.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace giftstest
