/*
 * Fires real weapons in a small test scene and checks what their projectiles and casings hit, how
 * long they stay out and how they return to their pools. A test equips a weapon, presses fire,
 * runs frames, and then reads the hits recorded by the targets and the counters of the pools.
 * Projectile pools have a fixed cap per kind and give null when it is reached, while the casing
 * pool grows instead. Time has to run after a shot, because objects go back once their effects or
 * fading are over.
 */
#include "game/weapons/Projectile.h"
#include "game/weapons/ArmsData.h"
#include "game/weapons/Casing.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <set>

using namespace playertest;

// ------------------------------------------------------------------ explosions

TEST(ProjectileExplosion, ARocketDamagesEveryTargetWithinItsRangeOnBothSidesOnce) {
    Range r("PlayerRange", -7.5f);
    // The rocket flies at muzzle height; the side targets stand lower, under its path, but
    // across the explosion rays' height (a world height of the data, the game street's).
    const float y = ArmsData::Load(GM_SOURCE_ASSETS)
                        ->projectiles[static_cast<size_t>(ProjectileType::Rocket)]
                        .ExplosionY;
    // This target reaches up to 2, into the rocket's path, so it is the one struck. The others are
    // 0.6 high around the ray height and can be hurt by the explosion alone.
    Target* struck = r.AddTarget(0, y - 0.3f, 2);
    Target* rightIn = r.AddTarget(2.0f, y - 0.3f, y + 0.3f);
    Target* rightOut = r.AddTarget(3.6f, y - 0.3f, y + 0.3f);
    Target* leftIn = r.AddTarget(-2.9f, y - 0.3f, y + 0.3f);
    Target* leftOut = r.AddTarget(-4.2f, y - 0.3f, y + 0.3f);
    Target* dyingIn = r.AddTarget(1.0f, y - 0.3f, y + 0.3f);
    // Stands well inside the range, so the lack of hits on it shows that dying targets are passed
    // over.
    dyingIn->dying = true;
    Weapon* launcher = r.Equip(WeaponTypes::RocketLauncher);
    r.h.Frame();
    r.Press();
    r.Release();
    // Has to cover the flight, the explosion and the effects after it, since the last check
    // expects the rocket back in its pool.
    r.Seconds(1.5);
    const float damage = launcher->WeaponStats()->damage;
    // The struck target is touched by the rocket and also lies within the explosion, yet must be
    // hurt just once.
    EXPECT_EQ(struck->hits.size(), 1u);
    EXPECT_EQ(rightIn->hits.size(), 1u);
    EXPECT_EQ(leftIn->hits.size(), 1u);
    EXPECT_TRUE(rightOut->hits.empty());
    EXPECT_TRUE(leftOut->hits.empty());
    EXPECT_TRUE(dyingIn->hits.empty());
    // The size check above lets the test go on after a failure, so this stops it before hits[0] is
    // read from an empty list.
    ASSERT_FALSE(rightIn->hits.empty());
    EXPECT_FLOAT_EQ(rightIn->hits[0].damage, damage);
    EXPECT_EQ(rightIn->hits[0].source, WeaponTypes::RocketLauncher);
    // Back in its pool after the impact effects.
    EXPECT_EQ(r.projectiles->spawned[static_cast<size_t>(ProjectileType::Rocket)], 0);
}

TEST(ProjectileFlight, ABubbleDamagesTheTargetItTouchesAndAGrenadeLandsAndStays) {
    Range r;
    Target* t = r.AddTarget(-1);
    Weapon* water = r.Equip(WeaponTypes::Water);
    r.h.Frame();
    r.Press();
    r.Release();
    r.Seconds(1.0);
    ASSERT_EQ(t->hits.size(), 1u);
    EXPECT_FLOAT_EQ(t->hits[0].damage, water->WeaponStats()->damage);
    EXPECT_EQ(t->hits[0].source, WeaponTypes::Water);

    // A grenade thrown on an empty street explodes where it lands and keeps still there.
    Range g;
    g.Equip(WeaponTypes::Grenade);
    g.h.Frame();
    g.Press();
    g.Release();
    // Taken by reference, so the size read at the end is the one after the grenade has come back.
    auto& pool = g.projectiles->pools[static_cast<size_t>(ProjectileType::Grenade)];
    // Firing doesn't hand back the projectile, so it is looked up among the pool's children. Idle
    // ones are children too, hence the test for an active object.
    Projectile* grenade = nullptr;
    engine::Transform* parent = g.projectiles->transform();
    for (int i = 0; i < parent->childCount(); ++i)
        if (auto* p = parent->GetChild(i)->gameObject()->GetComponent<Projectile>())
            if (p->gameObject()->activeSelf() && p->Type == ProjectileType::Grenade)
                grenade = p;
    ASSERT_NE(grenade, nullptr);
    // Stays negative until the first impact, which ends the loop; after 120 frames without one the
    // assertion below fails.
    double landed = -1;
    for (int i = 0; i < 120 && landed < 0; ++i) {
        g.h.Frame();
        if (grenade->impacts > 0)
            landed = g.e.time().time;
    }
    ASSERT_GT(landed, 0) << "it reached the floor";
    const engine::Vector3 at = grenade->transform()->position();
    g.h.Frames(10);
    EXPECT_NEAR(grenade->transform()->position().y, at.y, 0.01f) << "gravity off after the impact";
    g.Seconds(1.0);
    EXPECT_FALSE(grenade->gameObject()->activeSelf());
    EXPECT_EQ(static_cast<int>(pool.size()), g.projectiles->MaxProjectilePerType);
}

// ------------------------------------------------------------------ pools

TEST(ProjectilePoolLimits, EachKindIsCappedAndReusedWithoutAllocating) {
    Range r;
    ProjectilePool* pool = r.projectiles;
    const int cap = pool->MaxProjectilePerType;
    std::vector<engine::GameObject*> out;
    std::set<engine::GameObject*> objects;
    // Asks three times more than the cap allows; those calls give null and are not stored.
    for (int i = 0; i < cap + 3; ++i)
        if (engine::GameObject* go = pool->Obtain(ProjectileType::Bubble)) {
            out.push_back(go);
            objects.insert(go);
        }
    EXPECT_EQ(static_cast<int>(out.size()), cap);
    EXPECT_EQ(pool->Obtain(ProjectileType::Bubble), nullptr);
    EXPECT_EQ(pool->Obtain(ProjectileType::None), nullptr);
    EXPECT_NE(pool->Obtain(ProjectileType::Rocket), nullptr) << "kinds are capped apart";

    // Counted from here, after the lists have been filled. The rounds overwrite the entries of out
    // in place, so an allocation could come only from the calls under test.
    const uint64_t before = gmtest::ThreadAllocationCount();
    for (int round = 0; round < 50; ++round) {
        for (engine::GameObject* go : out)
            pool->Free(go->GetComponent<Projectile>());
        for (engine::GameObject*& go : out)
            go = pool->Obtain(ProjectileType::Bubble);
    }
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    for (engine::GameObject* go : out)
        EXPECT_TRUE(objects.count(go)) << "the same objects come back";

    // The special shot comes from the selected character's pool.
    r.store->skinV = static_cast<int>(CharacterType::Mummy);
    // Special has no fixed pool of its own: the index follows the selected skin, and the Mummy's
    // is 8.
    EXPECT_EQ(pool->IndexFor(ProjectileType::Special), 8);
    engine::GameObject* special = pool->Obtain(ProjectileType::Special);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->GetComponent<Projectile>()->projIndex, 8);
}

TEST(ProjectilePoolLimits, AFastWaterGunNeverHasMoreThanTheCapInFlight) {
    Range r;
    Weapon* water = r.Equip(WeaponTypes::Water);
    // At 0.05 s a shot is due about every third frame, so 180 frames allow some 60 shots. The
    // large ammunition count keeps the magazine from being what limits them.
    water->WeaponStats()->rateOfFire = 0.05f;
    water->SetAmmo(1000);
    const int kinds = static_cast<int>(ProjectileType::Bubble);
    int most = 0;
    for (int f = 0; f < 180; ++f) {
        r.Press();
        r.h.Frame();
        most = std::max(most, r.projectiles->spawned[static_cast<size_t>(kinds)]);
    }
    // Equality shows both that the cap was reached and that it was not passed.
    EXPECT_EQ(most, r.projectiles->MaxProjectilePerType);
}

TEST(CasingPoolLimits, CasingsFallFadeAndComeBackSoThePoolKeepsItsSize) {
    Range r;
    CasingPool* pool = r.casings;
    const int initial = pool->MaxCasings;
    EXPECT_EQ(pool->created(), initial);
    Weapon* pistol = r.Equip(WeaponTypes::Pistol);
    pistol->SetAmmo(1000);
    int launched = 0;
    // 1200 frames with a press on every 30th make 40 presses, enough for casings to be reused.
    for (int f = 0; f < 60 * 20; ++f) {
        if (f % 30 == 0) {
            r.Press();
            ++launched;
        }
        r.h.Frame();
    }
    EXPECT_GE(launched, 30);
    EXPECT_EQ(pool->created(), initial) << "every casing came back and was reused";
    EXPECT_LT(pool->casingsSpawned, initial);
    // Left alone, every casing settles, fades and goes back.
    r.Seconds(8.0);
    EXPECT_EQ(pool->casingsSpawned, 0);
    // Nothing is out any more and the free list is full again, so no casing was lost on the way.
    EXPECT_EQ(static_cast<int>(pool->casings.size()), initial);
}

TEST(CasingPoolLimits, WhenAllAreOutThePoolGrowsInsteadOfRefusing) {
    Range r;
    CasingPool* pool = r.casings;
    const int initial = pool->MaxCasings;
    for (int i = 0; i < initial + 1; ++i)
        ASSERT_NE(pool->Obtain(), nullptr);
    // One request beyond the initial stock makes the pool add as many again: from 10 casings it
    // would go to 20, with the soft cap at 30.
    EXPECT_EQ(pool->created(), 2 * initial);
    EXPECT_EQ(pool->MaxCasings, 3 * initial) << "the soft cap follows the pool's size";
}
