// The shop as a player uses it: weapon upgrades for brains (and the rewarded offer when short),
// unlocks for diamonds, the character cards' pips, the tabs and the back key; every purchase on
// disk at once and in the next run.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/BuyCharacter.h"
#include "game/menus/BuyUpgradeButton.h"
#include "game/menus/CreateCuberino.h"
#include "game/menus/MenuLoader.h"
#include "game/menus/Rectangles.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/services/AdsSettings.h"
#include "game/shared/IAdsInShop.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStats.h"
#include "tests/scenes/MenuRig.h"

namespace {

using menutest::MenuRig;

// Pays 300 brains when the video is watched through.
struct FakeShopAds : game::IAdsInShop {
    // The call only counts the offer and finishes nothing by itself. A test can therefore look at
    // the shop while the video is "playing" and end it with Finish when it chooses.
    int shown = 0;
    // Registers this object as the ads the shop talks to, and the destructor clears that again, so
    // no pointer to a dead fake is left behind for the next test.
    FakeShopAds() { SetInstance(this); }
    ~FakeShopAds() { SetInstance(nullptr); }
    void ShowShopUpgradeWeapongFreeVideoReward() override { ++shown; }
    void Finish() {
        // The pay goes in before the callback runs, because the callback tries the purchase again
        // and has to find the new sum.
        game::SaveData::Instance()->Data().brains += 300;
        // A copy is called, not the member, so the callback can be set again from inside its own
        // call. That can happen when one video is not enough and the retry makes a second offer.
        Callback cb = UpgradeFreeCallback;
        if (cb)
            cb();
    }
};

// Goes through MainMenu, fills in the record and only then loads Shop, so the shop is built from
// the given brains, diamonds and tab. The values are written to the record in memory; this
// constructor makes no save of its own.
struct ShopRig : MenuRig {
    explicit ShopRig(int brains = 0, int diamonds = 0, int shopOption = 0) : MenuRig("Splash") {
        h->LoadSceneNow("MainMenu");
        h.Frame();
        auto& d = game::SaveData::Instance()->Data();
        d.brains = brains;
        d.diamonds = diamonds;
        d.shopOption = shopOption;
        h->LoadSceneNow("Shop");
        h.Frames(2);
    }
    // Finds the card by the type in its weapon stats, not by object name or position. Gives null
    // when no card carries that type, which the water gun test relies on.
    game::BuyUpgradeButton* Card(game::WeaponTypes type) {
        for (engine::GameObject* o : e().objects())
            if (auto* c = o ? o->GetComponent<game::BuyUpgradeButton>() : nullptr)
                if (c->theStatsOfThisWeapon && c->theStatsOfThisWeapon->type == type)
                    return c;
        return nullptr;
    }
    // A reference to the live record, so a test can change brains or diamonds in place between two
    // steps.
    nrbf::PlayerData& data() { return game::SaveData::Instance()->Data(); }
    // The record as a new launch would read it from disk.
    nrbf::PlayerData OnDisk() {
        // Load overwrites the record in memory, so that record is copied first and put back at the
        // end. Without this, a check of the disk would throw away whatever the test had changed
        // but not saved.
        game::SaveData* store = game::SaveData::Instance();
        nrbf::PlayerData memory = store->Data();
        store->Load();
        nrbf::PlayerData disk = store->Data();
        store->SetData(memory);
        return disk;
    }
};

TEST(Shop, UpgradesCostBrainsAndAreOnDiskAtOnce) {
    ShopRig rig(0, 0);
    game::BuyUpgradeButton* pistol = rig.Card(game::WeaponTypes::Pistol);
    ASSERT_NE(pistol, nullptr);
    const int cost = pistol->theStatsOfThisWeapon->brainCost;
    ASSERT_GT(cost, 0);
    rig.data().brains = cost; // exactly the price
    // Taken before the purchase: the bar must grow past this value, while the next level's bar is
    // already ahead of it.
    const float before = pistol->AttributeAttack->fillAmount;
    EXPECT_GT(pistol->AttributeAttackNextLvl->fillAmount, before);
    pistol->purchaseUpgrade();
    EXPECT_EQ(rig.data().brains, 0);
    EXPECT_EQ(pistol->theStatsOfThisWeapon->level, 1);
    EXPECT_EQ(rig.data().levelWeapons[static_cast<size_t>(game::WeaponTypes::Pistol)], 1);
    EXPECT_GT(pistol->AttributeAttack->fillAmount, before);
    EXPECT_EQ(game::MenuLoader::Get()->purchaseSounds, 1);
    // Killed now, the next launch finds the upgrade and the brains spent, once.
    const nrbf::PlayerData disk = rig.OnDisk();
    EXPECT_EQ(disk.brains, 0);
    EXPECT_EQ(disk.levelWeapons[static_cast<size_t>(game::WeaponTypes::Pistol)], 1);
    // Short by one: nothing bought, and without advertising no offer is made.
    game::IAdsInShop::SetInstance(nullptr);
    // This changes memory only. The price was read before the first purchase, so the player now
    // has one brain less than that.
    rig.data().brains = cost - 1;
    pistol->purchaseUpgrade();
    EXPECT_EQ(pistol->theStatsOfThisWeapon->level, 1);
    EXPECT_EQ(rig.data().brains, cost - 1);
    EXPECT_FALSE(pistol->txtWatchVideo->activeSelf());
}

TEST(Shop, ShortOfBrainsTheRewardedVideoPaysTowardTheUpgrade) {
    // With a price of 400: short by 1 means 399 + 300 = 699, and 299 are left. Short by 300 means
    // 100 + 300 = 400, and nothing is left. Short by 301 means 99 + 300 = 399, still one short, so
    // a second video brings 699 and leaves 299.
    struct Case {
        int shortBy;
        int videos; // needed before the upgrade goes through
    } cases[] = {{1, 1}, {300, 1}, {301, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortBy);
        // Declared before the rig, so it is destroyed after it and the shop never outlives the ads
        // it was given.
        FakeShopAds ads;
        ShopRig rig;
        game::BuyUpgradeButton* pistol = rig.Card(game::WeaponTypes::Pistol);
        // A price well above one video's pay, so that short by more than 300 is possible.
        const int cost = 400;
        pistol->theStatsOfThisWeapon->brainCost = cost;
        rig.data().brains = cost - c.shortBy;
        const int start = rig.data().brains;
        // Price and brains were changed behind the card's back; these frames let it catch up
        // before the offer is checked.
        rig.h.Frames(2);
        EXPECT_TRUE(pistol->txtWatchVideo->activeSelf());
        pistol->purchaseUpgrade();
        for (int v = 0; v < c.videos; ++v) {
            // The first offer comes from purchaseUpgrade, a later one from the callback inside
            // Finish. Nothing is bought while a video is still owed.
            EXPECT_EQ(ads.shown, v + 1);
            EXPECT_EQ(pistol->theStatsOfThisWeapon->level, 0);
            ads.Finish();
        }
        EXPECT_EQ(pistol->theStatsOfThisWeapon->level, 1);
        EXPECT_EQ(rig.data().brains, start + 300 * c.videos - cost);
    }
}

TEST(Shop, LockedWeaponsUnlockForDiamondsAndTheWaterGunHasNoCard) {
    ShopRig rig(0, 0);
    // Without advertising, so the unlocked card shows its upgrade rather than the video offer.
    game::IAdsInShop::SetInstance(nullptr);
    EXPECT_EQ(rig.Card(game::WeaponTypes::Water), nullptr);
    game::BuyUpgradeButton* locked = nullptr;
    // Takes the first card that is both locked and has a diamond price; types without a card give
    // null and are passed over.
    for (int t = 0; t < game::WeaponCount && !locked; ++t)
        if (auto* c = rig.Card(static_cast<game::WeaponTypes>(t)))
            if (c->LockGo->activeSelf() && c->theStatsOfThisWeapon->DiamondsToUnlock > 0)
                locked = c;
    ASSERT_NE(locked, nullptr);
    const int price = locked->theStatsOfThisWeapon->DiamondsToUnlock;
    EXPECT_EQ(locked->ButtonText->text(), "Unlock NOW!");
    EXPECT_EQ(locked->title->text(),
              "Unlock at LVL " + std::to_string(locked->theStatsOfThisWeapon->levelToUnlock));
    EXPECT_LT(locked->img->color.r, 0.2f); // drawn dark
    EXPECT_LT(locked->img->color.g, 0.2f);
    // One diamond short must leave the lock on; the exact price then opens it and leaves zero.
    rig.data().diamonds = price - 1;
    locked->OnBuy();
    EXPECT_TRUE(locked->LockGo->activeSelf());
    rig.data().diamonds = price;
    locked->OnBuy();
    EXPECT_EQ(rig.data().diamonds, 0);
    EXPECT_FALSE(locked->LockGo->activeSelf());
    EXPECT_EQ(locked->ButtonText->text(), "Upgrade");
    const auto t = static_cast<size_t>(locked->theStatsOfThisWeapon->type);
    EXPECT_TRUE(rig.OnDisk().unLockedWeapons[t]);
}

TEST(Shop, EveryUnlockedWeaponCardCarriesTheWeaponsName) {
    ShopRig rig;
    // The forwarding reference binds to a plain element as well as to a proxy such as vector<bool>
    // hands out, so the assignment reaches the record either way.
    for (auto&& unlocked : rig.data().unLockedWeapons)
        unlocked = true;
    // The shop is loaded again because its cards were built while the weapons were still locked.
    // Cards are looked up only after this, as the earlier ones belong to the old scene.
    rig.h->LoadSceneNow("Shop");
    rig.h.Frames(2);
    int cards = 0;
    for (int t = 0; t < game::WeaponCount; ++t)
        if (auto* c = rig.Card(static_cast<game::WeaponTypes>(t))) {
            ++cards;
            EXPECT_FALSE(c->LockGo->activeSelf());
            EXPECT_FALSE(c->title->text().empty()) << "weapon " << t << " has an untitled card";
        }
    EXPECT_EQ(cards, game::WeaponCount - 1) << "every weapon but the water gun";
}

TEST(Shop, AWeaponAtItsTopLevelHasNoBuyButtonAndNoGainAhead) {
    ShopRig rig(100000, 0);
    game::BuyUpgradeButton* pistol = rig.Card(game::WeaponTypes::Pistol);
    // The loop ends only because 100000 brains pay for every level. If prices grow past that sum,
    // the starting brains here have to grow too.
    while (pistol->theStatsOfThisWeapon->level < pistol->theStatsOfThisWeapon->maxlevel)
        pistol->purchaseUpgrade();
    EXPECT_FALSE(pistol->BuyButton->gameObject()->activeSelf());
    EXPECT_EQ(pistol->ButtonText->text(), "Max Level!");
    EXPECT_FLOAT_EQ(pistol->AttributeAttackNextLvl->fillAmount,
                    pistol->AttributeAttack->fillAmount);
    const int brains = rig.data().brains;
    // Called directly, since the button is hidden: the top level has to be refused by the purchase
    // itself, at no cost.
    pistol->purchaseUpgrade();
    EXPECT_EQ(rig.data().brains, brains);
}

TEST(Shop, CharacterPipsStopAtFive) {
    struct Case {
        int stat;
        int filled;
    } cases[] = {{0, 0}, {3, 3}, {5, 5}, {7, 5}};
    ShopRig rig(0, 0, 1);
    game::BuyCharacter* card = rig.Find<game::BuyCharacter>();
    ASSERT_NE(card, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stat);
        // Works on a copy and hands it back through the setter, so only the attack value differs
        // between cases.
        game::CharacterCard stats = card->theStatsOfThisCharacter;
        stats.attack = c.stat;
        card->SetTheStatsOfThisCharacter(stats);
        // A fresh row each time, as a card being built.
        for (int i = card->CubesPanelAttack->transform()->childCount() - 1; i >= 0; --i)
            card->CubesPanelAttack->transform()->GetChild(i)->SetParent(nullptr);
        // The loop above detaches from the last child down, because each detached child leaves the
        // list and would shift the ones after it.
        card->turnOnTheCubes();
        int filled = 0;
        for (game::Rectangles* pip : card->CubesPanelAttack->ArrayOfCuberinos)
            filled += pip->filled ? 1 : 0;
        // The row has five pips whatever the stat is: 3 fills three of them, and 7 fills all five
        // without adding more.
        EXPECT_EQ(card->CubesPanelAttack->ArrayOfCuberinos.size(), 5u);
        EXPECT_EQ(filled, c.filled);
    }
}

TEST(Shop, TabsShowTheOverlayOnlyWhenTheyChange) {
    ShopRig rig(0, 0, 1);
    game::MenuLoader* shop = game::MenuLoader::Get();
    EXPECT_TRUE(shop->CharacterSlider->activeSelf());
    EXPECT_FALSE(shop->CharacterButton->activeSelf());
    // Long enough for the overlay shown on entering to be gone, so the next check sees only what
    // ShowCharacterPanel does.
    rig.h.Seconds(1.1);
    EXPECT_FALSE(shop->loadingPanel->activeSelf());
    shop->ShowCharacterPanel(); // already shown
    EXPECT_FALSE(shop->loadingPanel->activeSelf());
    ASSERT_TRUE(rig.Tap("WeaponButton"));
    EXPECT_TRUE(shop->WeaponSlider->activeSelf());
    EXPECT_FALSE(shop->CharacterSlider->activeSelf());
    EXPECT_TRUE(shop->loadingPanel->activeSelf());
    EXPECT_EQ(shop->loadingFont->text(), "Loading Weapons");
    rig.h.Seconds(1.1);
    EXPECT_FALSE(shop->loadingPanel->activeSelf());
}

TEST(Shop, BackKeyClosesThePopupsFirstThenLeaves) {
    ShopRig rig;
    game::MenuLoader* shop = game::MenuLoader::Get();
    rig.h.Seconds(0.3);
    shop->OpenDefaultPop();
    // Both popups are open at once, and a single press must close the two of them without leaving
    // the shop.
    shop->ErrorPopUP->SetActive(true);
    rig.Press(engine::Key::Escape);
    EXPECT_FALSE(shop->ErrorPopUP->activeSelf());
    EXPECT_FALSE(shop->defaultPopup->activeSelf());
    EXPECT_EQ(rig.scene(), "Shop");
    rig.h.Seconds(0.3);
    rig.Press(engine::Key::Escape);
    EXPECT_TRUE(rig.RunUntil("MainMenu", 0.2));
}

TEST(Shop, AnUpgradeBoughtInTheShopHitsHarderInTheNextRun) {
    ShopRig rig(100000, 0);
    game::BuyUpgradeButton* pistol = rig.Card(game::WeaponTypes::Pistol);
    // Copied out now, because the card goes away with the shop scene when GameScene is loaded.
    const float base = pistol->theStatsOfThisWeapon->damageBase;
    pistol->purchaseUpgrade();
    pistol->purchaseUpgrade();
    rig.h->LoadSceneNow("GameScene");
    rig.h.Frames(3);
    game::WeaponController* weapons = game::WeaponController::Get();
    ASSERT_NE(weapons, nullptr);
    game::Weapon* run = weapons->GetWeapon(game::WeaponTypes::Pistol);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->WeaponStats(), nullptr);
    EXPECT_EQ(run->WeaponStats()->level, 2);
    EXPECT_GT(run->WeaponStats()->damage, base);
}

} // namespace

// The shop as built: a player 100 brains short watches the desktop's rewarded video, gets 300
// brains, and the upgrade is bought at once, leaving 200.
TEST(Shop, TheFreeUpgradeVideoPaysAndBuysInTheRealShop) {
    // No fake is made here, so the ads instance is the one the game itself sets up.
    ShopRig rig;
    game::BuyUpgradeButton* pistol = rig.Card(game::WeaponTypes::Pistol);
    ASSERT_NE(pistol, nullptr);
    ASSERT_NE(game::IAdsInShop::Instance(), nullptr);
    const int cost = pistol->theStatsOfThisWeapon->brainCost;
    // The result does not depend on the price: cost - 100 + 300 - cost is 200.
    rig.data().brains = cost - 100;
    rig.h.Frames(2);
    EXPECT_TRUE(pistol->txtWatchVideo->activeSelf());
    pistol->purchaseUpgrade();
    EXPECT_EQ(pistol->theStatsOfThisWeapon->level, 0);
    // The wait follows the configured video length, with 1.5 seconds to spare for the reward and
    // the purchase.
    rig.h.Seconds(game::DesktopAdSettings::Current().rewardedSeconds + 1.5);
    EXPECT_EQ(pistol->theStatsOfThisWeapon->level, 1);
    EXPECT_EQ(rig.data().brains, 200);
    EXPECT_EQ(rig.OnDisk().brains, 200);
}
