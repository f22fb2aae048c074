/*
 * Equips a weapon on the player that Range sets up, presses and releases fire, advances frames,
 * and checks when shots happen, what ammunition they cost and which targets they strike. Results
 * come from the weapon itself, from the hit lists of the Target objects, or from the shot times
 * gathered by Shots. Shots learns of a shot through the player's ammunition event, so it must be
 * subscribed before the first press. Time is read from the engine's clock and moves in whole
 * frames, so the timing checks allow for frame rounding.
 */
#include "game/player/PlayerAnimations.h"
#include "game/weapons/SprayCOl.h"
#include "tests/game/player/PlayerFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace playertest;

namespace {

// Length of one frame in seconds, about 0.0167. Expected shot counts and tolerances are built from
// it, so it has to match the step by which the fixture advances a frame.
constexpr double kFrame = 1.0 / 60.0;

// Shot times, from the ammunition events (raised on every shot, the spray's too).
struct Shots {
    std::vector<double> at;
    // The handler captures this object and the Range by reference, so both must stay where they
    // are for as long as the player can raise ammunition events.
    void Watch(Range& r) {
        r.player->OnAmmoChanged().Add(
            [this, &r](Sender, const CounterChangeEventArgs&) { at.push_back(r.e.time().time); });
    }
};

} // namespace

// ------------------------------------------------------------------ rate of fire

TEST(WeaponFire, EveryWeaponFiresAtItsRateWhenHeldOrHammered) {
    for (int i = 0; i < WeaponCount; ++i) {
        const auto type = static_cast<WeaponTypes>(i);
        SCOPED_TRACE(std::string(ArmsData::WeaponTypeName(type)));
        Range r;
        Weapon* w = r.Equip(type);
        WeaponStats* s = w->WeaponStats();
        // Enough ammunition for two seconds of fire, so that running dry cannot be mistaken for a
        // slow rate.
        w->SetAmmo(1000);
        Shots shots;
        shots.Watch(r);
        // Automatic weapons: hold for two seconds. The others: press on every frame.
        const int frames = 120;
        for (int f = 0; f < frames; ++f) {
            // An automatic weapon gets a single press on frame 0 and must go on firing by itself;
            // the others are offered a press on all 120 frames and must refuse those that come too
            // early.
            if (s->automatic ? f == 0 : true)
                r.Press();
            r.h.Frame();
        }
        r.Release();
        ASSERT_FALSE(shots.at.empty());
        // The double pistol's second hand fires at 0.6 of the rate after the first, so its shots
        // lie closer together than the rate; half the rate is the lower bound used for it.
        const double limit =
            type == WeaponTypes::DoublePistol ? s->rateOfFire * 0.5 : s->rateOfFire;
        for (size_t k = 1; k < shots.at.size(); ++k)
            EXPECT_GE(shots.at[k] - shots.at[k - 1], limit - 1e-4) << "shot " << k;
        // Each interval is the rate rounded up to whole frames.
        const double interval = std::ceil(s->rateOfFire / kFrame - 1e-3) * kFrame;
        // The first shot comes at once, then one per full interval within the remaining 119
        // frames. A rate of 0.5 s is 30 frames, and 119 / 30 gives 3 whole intervals, so 4 shots.
        // The small terms, 1e-3 above and 1e-6 here, keep rounding noise from adding a frame to
        // the interval or losing a shot.
        int expected = 1 + static_cast<int>((frames - 1) * kFrame / interval + 1e-6);
        if (type == WeaponTypes::DoublePistol)
            expected = static_cast<int>(shots.at.size()); // checked on its own below
        EXPECT_NEAR(static_cast<int>(shots.at.size()), expected, 1);
    }
}

TEST(WeaponFire, PressesFasterThanTheRateFireEveryOtherPress) {
    Range r;
    Weapon* w = r.Equip(WeaponTypes::Pistol);
    w->WeaponStats()->rateOfFire = 0.5f;
    int made = 0;
    for (int i = 0; i < 6; ++i) {
        made += w->Fire(false);
        r.Seconds(0.3);
    }
    EXPECT_EQ(made, 3);
}

TEST(WeaponFire, AutomaticWeaponPressedAgainInsideItsRateWindowFiresWhileHeld) {
    Range r;
    Weapon* w = r.Equip(WeaponTypes::Uzi);
    w->SetAmmo(1000);
    Shots shots;
    shots.Watch(r);
    r.Press();
    r.h.Frame();
    r.Release();
    // This one shot opens the rate window that the next press has to fall into.
    ASSERT_EQ(shots.at.size(), 1u);
    r.Press(); // the next frame: inside the rate window, so this press is refused
    r.Seconds(1.0);
    EXPECT_GT(shots.at.size(), 3u) << "holding fire must keep an automatic weapon firing";
    r.Release();
}

TEST(WeaponFire, DoublePistolFiresASecondShotFromTheOtherHand) {
    Range r;
    Weapon* w = r.Equip(WeaponTypes::DoublePistol);
    const float ammo = w->ammo;
    Shots shots;
    shots.Watch(r);
    r.Press();
    r.Release();
    // Fire is already released here, so the second shot has to come without the button being held.
    // The wait is its delay of 0.6 of the rate plus 0.1 s of slack.
    r.Seconds(w->WeaponStats()->rateOfFire * 0.6 + 0.1);
    ASSERT_EQ(shots.at.size(), 2u);
    EXPECT_NEAR(shots.at[1] - shots.at[0], w->WeaponStats()->rateOfFire * 0.6, 2.5 * kFrame);
    EXPECT_FLOAT_EQ(w->ammo, ammo - 2);
}

TEST(WeaponFire, ReleasingStopsAutomaticFireAndFrozenTimeFiresNothing) {
    Range r;
    Weapon* w = r.Equip(WeaponTypes::Rifle);
    r.Press();
    r.Seconds(0.5);
    r.Release();
    const float left = w->ammo;
    r.Seconds(1.0);
    EXPECT_FLOAT_EQ(w->ammo, left);
    // Frozen: one shot, then none however long the freeze lasts (scaled time stands still).
    r.e.time().timeScale = 0;
    // The second of waiting above has outlasted the rate window, so this shot is allowed. It opens
    // a new window that cannot run out, because frames go on but scaled time does not.
    EXPECT_TRUE(w->Fire(false));
    r.Seconds(1.0);
    EXPECT_FALSE(w->Fire(false));
    r.e.time().timeScale = 1;
}

// ------------------------------------------------------------------ ammunition and the spray

TEST(WeaponAmmo, TheLastShotEmptiesTheWeaponWhichIsThrownAwayForTheSpray) {
    Range r;
    Weapon* pistol = r.Equip(WeaponTypes::Pistol);
    pistol->SetAmmo(1);
    // Starts at a value that a real count would not have, so reading 0 later proves that the event
    // was raised for the last shot.
    float reported = -1;
    r.player->OnAmmoChanged().Add(
        [&](Sender, const CounterChangeEventArgs& e) { reported = e.value; });
    r.Press();
    r.Release();
    EXPECT_FLOAT_EQ(pistol->ammo, 0);
    EXPECT_FLOAT_EQ(reported, 0);
    EXPECT_FALSE(r.player->CanShoot());
    r.Seconds(0.1);
    r.Press(); // nothing left: no shot
    r.Release();
    EXPECT_FLOAT_EQ(pistol->ammo, 0);
    // Keep running meanwhile: the drop must still reach its end.
    r.player->MoveRight(nullptr, ButtonEventArgs(true));
    r.Seconds(2.0);
    r.player->MoveRight(nullptr, ButtonEventArgs(false));
    Weapon* now = r.player->GetEquippedWeapon();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->WeaponType(), WeaponTypes::Spray);
    EXPECT_TRUE(r.player->CanShoot());
    EXPECT_FALSE(pistol->gameObject()->activeSelf());
    // The hand slot's attachment is checked as well as the equipped weapon, since the picture on
    // the skeleton has to change together with the weapon.
    EXPECT_EQ(
        r.player->skeletonAnimation->skeleton().FindSlot("socaloArmaDerecha")->attachment->name,
        "Spray");

    // The spray never spends its ammunition.
    const float sprayAmmo = now->ammo;
    for (int i = 0; i < 5; ++i) {
        r.Press();
        r.Seconds(0.5);
        r.Release();
    }
    EXPECT_FLOAT_EQ(now->ammo, sprayAmmo);
}

TEST(WeaponAmmo, EquippingRefillsToTheStatsAmmunition) {
    Range r;
    Weapon* uzi = r.Equip(WeaponTypes::Uzi);
    uzi->SetAmmo(3);
    // Setting the weapon that is already in hand must still refill it, here from 3 back to the
    // amount in its stats.
    r.player->SetWeapon(uzi);
    EXPECT_FLOAT_EQ(uzi->ammo, uzi->WeaponStats()->ammo);
    EXPECT_TRUE(uzi->gameObject()->activeSelf());
    EXPECT_EQ(
        r.player->skeletonAnimation->skeleton().FindSlot("socaloArmaDerecha")->attachment->name,
        "Uzi");
}

// ------------------------------------------------------------------ hit scan

TEST(WeaponHitScan, TheRayHitsEveryTargetInLineNearestFirstThroughAWall) {
    Range r;
    engine::GameObject* wall = r.e.CreateObject("Barrier");
    wall->SetTag(std::string(TagName(Tags::Wall)));
    wall->transform()->SetPosition({-2, 1, 0});
    wall->AddComponent<engine::BoxCollider2D>(engine::Vector2{0.3f, 2});
    // Targets are added out of order, at 2, 0 and 1, so that a hit order of 0, 1, 2 can only come
    // from sorting by distance and not from the order of creation.
    Target* far = r.AddTarget(2);
    Target* near = r.AddTarget(0);
    Target* middle = r.AddTarget(1);
    r.Equip(WeaponTypes::Sniper);
    r.h.Frame();
    r.Press();
    r.Release();
    ASSERT_EQ(r.hitOrder.size(), 3u);
    EXPECT_EQ(r.hitOrder[0], near);
    EXPECT_EQ(r.hitOrder[1], middle);
    EXPECT_EQ(r.hitOrder[2], far);
    const float damage = r.wc->GetWeapon(WeaponTypes::Sniper)->WeaponStats()->damage;
    EXPECT_FLOAT_EQ(near->hits[0].damage, damage);
    EXPECT_EQ(near->hits[0].source, WeaponTypes::Sniper);
    // The near target is centred at 0, and the ray arrives from the left, so the point lies on the
    // collider's left side and not at its centre.
    EXPECT_NEAR(near->hits[0].point.x, -0.3f, 0.01f) << "the hit point on the collider";
}

TEST(WeaponHitScan, PenetrationLimitSkipsDyingTargetsWithoutCountingThem) {
    Range r;
    Target* a = r.AddTarget(0);
    Target* dying = r.AddTarget(1);
    dying->dying = true;
    Target* c = r.AddTarget(2);
    Target* d = r.AddTarget(3);
    Weapon* w = r.Equip(WeaponTypes::Sniper);
    // With a limit of 2, the target at 0 counts as the first, the dying one at 1 is passed over,
    // the one at 2 counts as the second, and the one at 3 is out of reach. Had the dying target
    // counted, the one at 2 would have been spared.
    w->WeaponStats()->maxPenetration = 2;
    r.h.Frame();
    r.Press();
    EXPECT_EQ(a->hits.size(), 1u);
    EXPECT_EQ(dying->hits.size(), 0u);
    EXPECT_EQ(c->hits.size(), 1u);
    EXPECT_EQ(d->hits.size(), 0u);
}

TEST(WeaponHitScan, FacingLeftTheRayGoesLeftAndStopsAtTheRange) {
    Range r("PlayerRange", 0);
    Target* left = r.AddTarget(-3);
    Target* right = r.AddTarget(3);
    Weapon* w = r.Equip(WeaponTypes::Pistol);
    // Placed 1.5 past the range, so that neither the width of its collider nor a small step while
    // turning brings it into reach.
    Target* beyond = r.AddTarget(-w->WeaponStats()->range - 1.5f);
    // A press followed straight away by a release turns the player left with hardly any walking.
    r.player->MoveLeft(nullptr, ButtonEventArgs(true));
    r.player->MoveLeft(nullptr, ButtonEventArgs(false));
    r.h.Frame();
    r.Press();
    EXPECT_EQ(left->hits.size(), 1u);
    EXPECT_EQ(right->hits.size(), 0u);
    EXPECT_EQ(beyond->hits.size(), 0u);
    // The range vector carries the facing in its sign, so it is negative when looking left.
    EXPECT_FLOAT_EQ(w->buildRange().x, -w->WeaponStats()->range);
}

// ------------------------------------------------------------------ the spray's cone

TEST(WeaponSpray, EachPuffDamagesATargetInTheConeOnce) {
    Range r;
    Target* inside = r.AddTarget(r.x() + 1.8f);
    Target* outside = r.AddTarget(r.x() + 5);
    r.Equip(WeaponTypes::Spray);
    Shots shots;
    shots.Watch(r);
    r.h.Frame();
    r.Press();
    r.Seconds(2.0);
    r.Release();
    // Gives the last puff time to reach the target; its shot is counted when fired, but the hit
    // may follow later.
    r.Seconds(0.5);
    ASSERT_GE(shots.at.size(), 4u);
    // Equal counts rule out both a puff that misses and a puff that hurts the same target again
    // while it lingers.
    EXPECT_EQ(inside->hits.size(), shots.at.size()) << "one hit per puff";
    EXPECT_EQ(inside->hits[0].source, WeaponTypes::Spray);
    EXPECT_TRUE(outside->hits.empty());
}
