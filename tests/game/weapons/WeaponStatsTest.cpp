/*
 * Checks how weapon stats are worked out from a level, and how the weapon controller picks the
 * level and the unlocked state from the save data. The first tests use a bare WeaponStats with its
 * constructor defaults; the later ones build a Range, whose callback fills the store before the
 * controller reads it. The scene name matters: saved levels are applied in GameScene, while
 * PlayerRange keeps level 0 and Shop sorts the weapons. The last tests cover the name and
 * animation tables and the special weapon.
 */
#include "game/weapons/SpecialWeapon.h"
#include "game/weapons/WeaponAnimations.h"
#include "tests/game/player/PlayerFixture.h"

#include <gtest/gtest.h>

using namespace playertest;

namespace {

// Gives stats that no data file has touched, so the expected numbers rest on the constructor
// alone.
WeaponStats* Defaults(engine::Engine& e) {
    return e.CreateObject("Stats")->AddComponent<WeaponStats>();
}

} // namespace

TEST(WeaponStats, LevelsMoveFromBaseToBestAsTheTableSays) {
    gmtest::Harness h;
    struct Case {
        int level;
        float damage, range, rate, ammo;
    };
    // The constructor defaults over 5 levels.
    const Case cases[] = {
        {1, 28, 16, 0.42f, 10},
        {2, 46, 22, 0.34f, 15},
        {3, 64, 28, 0.26f, 20},
        {5, 100, 40, 0.1f, 30},
    };
    // Each level adds a fifth of the way from base to best. Damage goes from 10 to 100, so a step
    // is 18 and level 3 gives 10 + 3 * 18 = 64. The rate falls from 0.5 to 0.1 by 0.08 a level.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Fresh stats for each case, so no result can depend on the level set before it.
        WeaponStats* s = Defaults(h.engine());
        s->lvlUP(c.level);
        EXPECT_EQ(s->level, c.level);
        EXPECT_NEAR(s->damage, c.damage, 1e-4);
        EXPECT_NEAR(s->range, c.range, 1e-4);
        EXPECT_NEAR(s->rateOfFire, c.rate, 1e-4);
        EXPECT_FLOAT_EQ(s->ammo, c.ammo);
    }
}

TEST(WeaponStats, LevelZeroRestoresTheBaseKeepingTheLevelAndTooHighIsIgnored) {
    gmtest::Harness h;
    WeaponStats* s = Defaults(h.engine());
    s->lvlUP(3);
    // Level 0 resets the values to their base but is not stored, so level still says 3 afterwards.
    s->lvlUP(0);
    EXPECT_EQ(s->level, 3);
    EXPECT_FLOAT_EQ(s->damage, s->damageBase);
    EXPECT_FLOAT_EQ(s->ammo, s->ammoBase);
    s->lvlUP(4);
    const float damage = s->damage;
    // One above the 5 levels there are: the call must leave both the level and the values of level
    // 4 alone.
    s->lvlUP(6);
    EXPECT_EQ(s->level, 4);
    EXPECT_FLOAT_EQ(s->damage, damage);
}

TEST(WeaponStats, AmmunitionIncrementIsCutToWholeShots) {
    gmtest::Harness h;
    WeaponStats* s = Defaults(h.engine());
    s->ammoBase = 8;
    s->ammoMax = 25; // 17 over 5 levels: 3.4 per level
    s->lvlUP(1);
    EXPECT_FLOAT_EQ(s->ammo, 11);
    // The cut is made on the whole increase, not on each step: 3 * 3.4 = 10.2 becomes 10, giving
    // 18. Cutting 3.4 to 3 first would give 17 here and 23 instead of 25 at level 5.
    s->lvlUP(3);
    EXPECT_FLOAT_EQ(s->ammo, 18);
    s->lvlUP(5);
    EXPECT_FLOAT_EQ(s->ammo, 25);
}

TEST(WeaponStats, ShopCopyPreviewsTheNextLevel) {
    Range r;
    WeaponStats* sniper = r.wc->GetWeapon(WeaponTypes::Sniper)->WeaponStats();
    // The copy lives on an inactive object of its own, so the shop can raise its level without
    // changing the weapon the player owns.
    WeaponStats* copy = sniper->Clone();
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_EQ(copy->gameObject()->name(), sniper->gameObject()->name());
    EXPECT_EQ(copy->type, WeaponTypes::Sniper);
    copy->lvlUP(copy->maxlevel);
    EXPECT_FLOAT_EQ(copy->damage, sniper->damageMax);
    EXPECT_FLOAT_EQ(copy->rateOfFire, sniper->rateOfFireMax);
    // The original must not have moved while the copy went to the top level.
    EXPECT_EQ(sniper->level, 0);
}

TEST(WeaponController, RunStartBringsEachWeaponToItsSavedLevel) {
    // The saved levels are set in the callback because they are applied while the Range is being
    // built; no update is called afterwards.
    Range r("GameScene", -5, [](Range& range) {
        range.store->levels[static_cast<size_t>(WeaponTypes::Shotgun)] = 2;
        range.store->levels[static_cast<size_t>(WeaponTypes::Uzi)] = 5;
    });
    WeaponStats* shotgun = r.wc->GetWeapon(WeaponTypes::Shotgun)->WeaponStats();
    WeaponStats* uzi = r.wc->GetWeapon(WeaponTypes::Uzi)->WeaponStats();
    WeaponStats* pistol = r.wc->GetWeapon(WeaponTypes::Pistol)->WeaponStats();
    EXPECT_EQ(shotgun->level, 2);
    EXPECT_FLOAT_EQ(uzi->damage, uzi->damageMax);
    EXPECT_FLOAT_EQ(uzi->rateOfFire, uzi->rateOfFireMax);
    EXPECT_EQ(pistol->level, 0);
    EXPECT_FLOAT_EQ(pistol->damage, pistol->damageBase);
    // One instance per weapon, handed out every time.
    EXPECT_EQ(r.wc->GetWeapon(WeaponTypes::Uzi), r.wc->GetWeapon(3));
    // An index without a weapon gives null rather than a default weapon, so callers with a
    // computed index have to check.
    EXPECT_EQ(r.wc->GetWeapon(12), nullptr);
}

TEST(WeaponController, OutsideTheRunLevelsAreZeroAndTheShopSortsByUnlockLevel) {
    Range elsewhere("PlayerRange", -5, [](Range& range) {
        range.store->levels[static_cast<size_t>(WeaponTypes::Shotgun)] = 4;
    });
    // The save holds level 4, but outside the run it is not applied.
    EXPECT_EQ(elsewhere.wc->GetWeapon(WeaponTypes::Shotgun)->WeaponStats()->level, 0);
    // Without the shop's sorting, the look-up by level simply follows the order of WeaponsList.
    for (int i = 0; i < WeaponCount; ++i)
        EXPECT_EQ(elsewhere.wc->GetWeaponByLevel(i),
                  elsewhere.wc->WeaponsList[static_cast<size_t>(i)]);

    Range shop("Shop");
    // Below any unlock level expected here, so a first weapon that unlocks at 0 passes. Weapons
    // with equal levels may follow each other in either order.
    int previous = -1;
    for (int i = 0; i < WeaponCount; ++i) {
        auto* s = shop.wc->GetWeaponByLevel(i)->GetComponent<WeaponStats>();
        EXPECT_GE(s->levelToUnlock, previous);
        previous = s->levelToUnlock;
        // A level the save data holds (0 here), else 1.
        EXPECT_EQ(s->level, 0);
    }
}

TEST(WeaponController, WeaponsBelowTheirUnlockLevelStayLocked) {
    // 4 levels of experience: unlocked up to levelToUnlock 4.
    Range r("GameScene", -5,
            [](Range& range) { range.store->exp = 4 * GameController::ExpFactor; });
    for (int i = 0; i < WeaponCount; ++i) {
        WeaponStats* s = r.wc->GetWeapon(i)->WeaponStats();
        SCOPED_TRACE(i);
        // The limit is inclusive: a weapon that unlocks at exactly level 4 is available. The flag
        // must agree in the stats and in the store.
        EXPECT_EQ(s->unlocked, s->levelToUnlock <= 4);
        EXPECT_EQ(r.store->unlocked[static_cast<size_t>(i)], s->levelToUnlock <= 4);
    }
    // Unlocking is never undone.
    r.store->exp = 0;
    // With no experience left the level alone would not unlock the Rifle, so the flag survives
    // UpdateWeapons only if it is never cleared.
    r.store->unlocked[static_cast<size_t>(WeaponTypes::Rifle)] = true;
    r.wc->UpdateWeapons();
    EXPECT_TRUE(r.store->unlocked[static_cast<size_t>(WeaponTypes::Rifle)]);
}

TEST(WeaponTables, NamesAndAttachmentsPerWeapon) {
    // The names are compared exactly, and Water's begins with a space that SpecialWeapon's lacks.
    EXPECT_EQ(WeaponNames::GetName(WeaponTypes::Water), " Special Weapon");
    EXPECT_EQ(WeaponNames::GetName(WeaponTypes::Rifle), "M16");
    EXPECT_EQ(WeaponNames::GetName(WeaponTypes::SpecialWeapon), "Special Weapon");
    // A type without an entry gives an empty text, here and in the animation table below.
    EXPECT_EQ(WeaponNames::GetName(WeaponTypes::GameGod), "");
    EXPECT_EQ(WeaponAnimations::Of(WeaponAnimations::Fire, WeaponTypes::Uzi),
              "disparo doble pistola");
    EXPECT_EQ(WeaponAnimations::Of(WeaponAnimations::AttachmentsSlot2, WeaponTypes::DoublePistol),
              "Doble-Pistola");
    EXPECT_EQ(WeaponAnimations::Of(WeaponAnimations::FingerAttachments, WeaponTypes::Spray),
              "dedo");
    EXPECT_EQ(WeaponAnimations::Of(WeaponAnimations::RightHandAttachments, WeaponTypes::Spray),
              "manoSpray");
    EXPECT_EQ(WeaponAnimations::Of(WeaponAnimations::Fire, WeaponTypes::GameGod), "");
}

TEST(SpecialWeapon, TheCharacterLookUpStaysInsideTheWeaponList) {
    Range r;
    r.store->skinV = static_cast<int>(CharacterType::Frankenstein);
    // Created on an object of its own, apart from the controller's weapons, so SetProjectile is
    // called directly with just the skin chosen.
    auto* special = r.e.CreateObject("Special")->AddComponent<SpecialWeapon>();
    EXPECT_EQ(special->SetProjectile(), ProjectileType::Special);
}
