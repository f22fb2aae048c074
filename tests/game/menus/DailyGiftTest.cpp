/*
 * Checks the daily gift calendar by calling the screen's button handlers and reading the save
 * data, the preferences and the titles afterwards. Two preferences carry the state: the count of
 * days taken, which is also the zero-based index of the next gift, and the date of the last claim.
 * A test that needs a certain state writes it before Load, because the screen is built from it.
 * The kind of a gift is changed after Load, because the items belong to the loaded scene. The
 * clock stands at 10:00 unless a test moves it.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ButtonDailyGiftController.h"
#include "game/menus/CountDownText.h"
#include "game/menus/DailyGiftController.h"
#include "game/menus/DailyGiftItem.h"
#include "game/menus/DailyGiftUIController.h"
#include "game/menus/GiftsArt.h"
#include "game/menus/GiftsData.h"
#include "game/shared/Enums.h"
#include "tests/game/menus/GiftsFixture.h"

namespace giftstest {
namespace {

using game::DailyGiftController;
using game::DailyGiftUIController;
using game::ItemDailyGiftType;
using game::PrefKeys::dailyGiftCount;
using game::PrefKeys::lastDailyGiftDate;

// Short ways to reach the loaded screen. ctl() and ui() ask for the instance at each call and keep
// no pointer, which matters where a loop loads the scene again. Indices start at 0, so Title(0) is
// day 1.
class DailyGift : public GiftsTest {
protected:
    DailyGiftController* ctl() { return DailyGiftController::Instance; }
    DailyGiftUIController* ui() { return DailyGiftUIController::Instance; }
    // A missing object counts as not shown.
    bool Shown(engine::GameObject* o) { return o && o->activeSelf(); }
    std::string Title(int index) {
        return ctl()->items[static_cast<size_t>(index)]->TxtTitle->text();
    }
    // Puts a day of the given kind at index (the shipped calendar is designer data).
    void Make(int index, ItemDailyGiftType type, int amount) {
        // Changes only the item in the loaded scene, so it must be called again after each Load.
        game::DailyGiftItem* item = ctl()->items[static_cast<size_t>(index)];
        item->Type = type;
        item->Amount = amount;
    }
};

TEST_F(DailyGift, FreshInstallClaimsDayOneThenCountsDownToMidnight) {
    EXPECT_TRUE(DailyGiftController::IsDailyGiftAvaliable());
    Load("DailyGift");
    EXPECT_EQ(Title(0), "Today");
    EXPECT_EQ(Title(1), "Day 2");
    EXPECT_EQ(ui()->txtDay->text(), "Day 1");
    Make(0, ItemDailyGiftType::Coins, 50);
    const int brains = store().brains();
    ui()->btnCollect_clicked();
    EXPECT_EQ(store().brains(), brains + 50);
    EXPECT_EQ(game::PrefKeys::Get(prefs(), dailyGiftCount), 1);
    // The claim is stored as the start of the day, not as 10:00, so the wait ends by calendar day.
    EXPECT_EQ(game::PrefKeys::Get(prefs(), lastDailyGiftDate), "12/25/2026 00:00:00");
    EXPECT_EQ(Title(0), "Claimed");
    EXPECT_FALSE(DailyGiftController::IsDailyGiftAvaliable());
    // From 10:00 to midnight is 14 hours.
    EXPECT_EQ(DailyGiftController::TimeLeftForNext(), 14 * WallClock::Hour);

    // The main menu now shows the roulette button, and the gift button counts to midnight.
    engine::GameObject* menu = h->CreateObject("Menu");
    menu->AddComponent<engine::ui::Canvas>();
    game::GiftsArt::BuildGiftButtons(h.engine(), menu->transform(), engine::ui::Anchor::Center,
                                     {0, 0}, 120);
    h.Frame();
    auto* gift = h->Find("btnDailyGift");
    // Passes when the button is hidden and also when Find returns nothing.
    EXPECT_FALSE(gift && gift->activeSelf());
    EXPECT_TRUE(h->Find("btnRoulette")->activeSelf());
}

// The wait runs to the next midnight and is not 24 hours: a claim at 23:59 is due again after 60
// seconds.
TEST_F(DailyGift, AClaimAtOneMinuteToMidnightIsDueAgainAtMidnight) {
    WallClock::Set(WallClock::FromFields(2026, 12, 25, 23, 59));
    Load("DailyGift");
    ui()->btnCollect_clicked();
    EXPECT_FALSE(DailyGiftController::IsDailyGiftAvaliable());
    EXPECT_EQ(DailyGiftController::TimeLeftForNext(), 60);
    WallClock::Advance(60);
    EXPECT_TRUE(DailyGiftController::IsDailyGiftAvaliable());
}

TEST_F(DailyGift, DoubleAfterTheVideoAndNothingWhenSkipped) {
    // The skipped video comes first because it must leave the gift unclaimed for the second pass.
    // The other way round, the day would already be taken.
    for (bool earn : {false, true}) {
        SCOPED_TRACE(earn);
        UseAds(earn);
        Load("DailyGift");
        Make(0, ItemDailyGiftType::Coins, 50);
        const int brains = store().brains();
        ui()->btnCollectX2_clicked();
        // 50 doubled is 100. A skipped video pays nothing, not even the single amount.
        EXPECT_EQ(store().brains(), brains + (earn ? 100 : 0));
        EXPECT_EQ(game::PrefKeys::Get(prefs(), dailyGiftCount), earn ? 1 : 0);
    }
}

TEST_F(DailyGift, CharacterDaysUnlockTheirMonsterOnlyOnTheirOwnDay) {
    struct Case {
        int index;
        int character; // -1: nothing unlocked
    };
    // The monster depends on the day and not only on the kind of gift: index 2 (day 3) gives the
    // Zombie and index 13 (day 14) the Vampire, while a character gift at index 6 unlocks nothing.
    const Case cases[] = {{2, static_cast<int>(game::CharacterType::Zombie)},
                          {13, static_cast<int>(game::CharacterType::Vampire)},
                          {6, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        game::PrefKeys::Set(prefs(), dailyGiftCount, c.index);
        game::PrefKeys::Set(prefs(), lastDailyGiftDate, "");
        Load("DailyGift");
        Make(c.index, ItemDailyGiftType::Character, 0);
        // The span looks into the store itself, so the checks after the claim see its changes
        // without asking again.
        std::span<bool> owned = store().unlockedCharacters();
        for (bool& b : owned)
            b = b && false;
        owned[0] = true;
        ui()->btnCollect_clicked();
        // Starts at 1 because entry 0 was set to owned above. With -1 the comparison is false for
        // every i, so no unlock is accepted.
        for (int i = 1; i < static_cast<int>(owned.size()); ++i)
            EXPECT_EQ(owned[static_cast<size_t>(i)], i == c.character) << i;
    }
}

TEST_F(DailyGift, TakingTheNextDayNowConsumesItTodayAndTheOneAfterWaits) {
    // Five days taken means index 5, day 6, is due. Claiming it raises the count to 6 and offers
    // index 6, titled day 7.
    game::PrefKeys::Set(prefs(), dailyGiftCount, 5);
    UseAds(true);
    Load("DailyGift");
    Make(5, ItemDailyGiftType::Coins, 150);
    Make(6, ItemDailyGiftType::Diamonds, 5);
    ui()->btnCollect_clicked();
    EXPECT_EQ(Title(6), "Next Day");
    EXPECT_TRUE(Shown(ui()->PanelNextDayCollect));
    EXPECT_EQ(ui()->txtDay->text(), "Day 7");
    EXPECT_EQ(ui()->txtRewardAmount->text(), "+5");
    const int diamonds = store().diamonds();
    // Taking the offered day raises the count to 7 with no change of date, so two days are used up
    // today and the gift after them is not yet available.
    ui()->btnCollectNext_clicked();
    EXPECT_EQ(store().diamonds(), diamonds + 5);
    EXPECT_EQ(game::PrefKeys::Get(prefs(), dailyGiftCount), 7);
    EXPECT_FALSE(Shown(ui()->PanelNextDayCollect));
    EXPECT_FALSE(Shown(ui()->PanelCurrencyCollect));
    EXPECT_FALSE(Shown(ui()->txtDay->gameObject()));
    EXPECT_FALSE(DailyGiftController::IsDailyGiftAvaliable());
}

TEST_F(DailyGift, AChestClaimCountsTheDayAndOpensTheRoulette) {
    Load("DailyGift");
    Make(0, ItemDailyGiftType::Chest, 0);
    ui()->btnCollect_clicked();
    EXPECT_EQ(game::PrefKeys::Get(prefs(), dailyGiftCount), 1);
    // The count is checked before this frame and the new scene after it, since the change of scene
    // needs a frame to happen.
    h.Frame();
    EXPECT_EQ(h->activeScene(), "Roulette");
}

TEST_F(DailyGift, AfterTheFifteenthEveryDayIsClaimedAndNothingIsOffered) {
    // The fifteen days have indices 0 to 14, so a count of 15 points past the last one. The button
    // must then do nothing and not read beyond the list.
    game::PrefKeys::Set(prefs(), dailyGiftCount, 15);
    Load("DailyGift");
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Title(i), "Claimed") << i;
    EXPECT_FALSE(Shown(ui()->txtDay->gameObject()));
    EXPECT_FALSE(Shown(ui()->imgPrice->gameObject()));
    const int brains = store().brains();
    ui()->btnCollect_clicked();
    EXPECT_EQ(store().brains(), brains);
    EXPECT_EQ(game::PrefKeys::Get(prefs(), dailyGiftCount), 15);
}

TEST_F(DailyGift, StoredDatesThatCannotBeTrustedCostAtMostOneDay) {
    struct Case {
        const char* stored;
        bool available;
    };
    const Case cases[] = {
        {"yesterday", true},            // unreadable: as if never claimed (logged)
        {"12/24/2026 00:00:00", true},  // yesterday
        {"12/25/2026 00:00:00", false}, // today
        {"01/10/2027 00:00:00", false}, // the clock was set back: counts as today, not 16 days
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        game::PrefKeys::Set(prefs(), lastDailyGiftDate, c.stored);
        EXPECT_EQ(DailyGiftController::IsDailyGiftAvaliable(), c.available);
    }
    // Seen once at 10:00 on the 25th, the future date is due again at the next midnight.
    game::PrefKeys::Set(prefs(), lastDailyGiftDate, "01/10/2027 00:00:00");
    // This call is the sighting itself, so it must stay before the clock moves. 10:00 plus 14
    // hours is midnight exactly.
    EXPECT_FALSE(DailyGiftController::IsDailyGiftAvaliable());
    WallClock::Advance(14 * WallClock::Hour);
    EXPECT_TRUE(DailyGiftController::IsDailyGiftAvaliable());
}

} // namespace
} // namespace giftstest
