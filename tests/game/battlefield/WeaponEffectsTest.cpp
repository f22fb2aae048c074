// Muzzle bursts into the four particle systems and the bullet trails' fixed pool.
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "game/battlefield/ParticleController.h"
#include "game/battlefield/TrailManager.h"
#include "game/battlefield/TrailScript.h"
#include "tests/game/battlefield/EffectsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Vector3;
using game::WeaponTypes;

// A shooter at `at` whose skeleton object has one muzzle point per weapon, 1 unit up and
// (index / 10) ahead.
struct Gunner {
    // Both pointers are borrowed from objects the engine owns; a Gunner can go away without
    // removing them from the scene.
    fxtest::TestShooter* shooter = nullptr;
    GameObject* skeleton = nullptr;
    // The muzzles are created in index order because child i has to be the muzzle of weapon i. The
    // skeleton sits at the shooter's own position, so with the shooter at x = 2 the muzzle of
    // weapon 3 is at x = 2.3.
    Gunner(engine::Engine& e, Vector3 at) {
        GameObject* go = e.CreateObject("Gunner");
        go->transform()->SetPosition(at);
        shooter = go->AddComponent<fxtest::TestShooter>();
        skeleton = e.CreateObject("Skeleton", go->transform());
        for (int i = 0; i < game::WeaponCount; ++i)
            e.CreateObject("Muzzle", skeleton->transform())
                ->transform()
                ->SetLocalPosition({static_cast<float>(i) / 10.0f, 1, 0});
    }
};

TEST(MuzzleParticles, BurstGoesToTheSystemOfFacingAndShotgunAtTheMuzzle) {
    fxtest::FxHarness h;
    engine::Engine& e = h.engine();
    // The references are filled in before EndBuild, since right after it the controller already
    // holds one weapon bone per muzzle found under the skeleton.
    e.BeginBuild();
    Gunner g(e, {2, 0, 0});
    auto* pc = e.CreateObject("ParticleController")->AddComponent<game::ParticleController>();
    // Room for 500 particles keeps a burst of 200 from being cut short, and with no play on awake
    // and a rate of 0 the counts below come from the burst alone. The order of the list matters,
    // as the controller picks a system by index.
    for (int i = 0; i < 4; ++i) {
        auto* ps = e.CreateObject("ps", pc->transform())->AddComponent<engine::ParticleSystem>();
        ps->maxParticles = 500;
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        pc->particles.push_back(ps);
    }
    pc->playerSkeleton = g.skeleton;
    pc->shooter = g.shooter;
    e.EndBuild();
    ASSERT_EQ(game::ParticleController::Get(), pc);
    ASSERT_EQ(pc->weaponBones.size(), static_cast<size_t>(game::WeaponCount));

    struct Case {
        bool left;
        WeaponTypes weapon;
        int system;
    };
    // The index is 0 for left and 1 for right, plus 2 for the shotgun: a shotgun facing right
    // gives 1 + 2 = 3.
    const Case cases[] = {{true, WeaponTypes::Desintegrator, 0},
                          {false, WeaponTypes::Desintegrator, 1},
                          {true, WeaponTypes::Shotgun, 2},
                          {false, WeaponTypes::Shotgun, 3}};
    for (const Case& c : cases) {
        // Emptied for each case, or the 200 particles of an earlier one would be counted again.
        for (auto* ps : pc->particles)
            ps->Clear();
        g.shooter->left = c.left;
        g.shooter->weapon = c.weapon;
        pc->ShootPartilce({0.5f, 0.1f, 0}, 200);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pc->particles[static_cast<size_t>(i)]->particleCount(),
                      i == c.system ? 200 : 0)
                << "system " << i << " for case " << c.system;
        const Vector3 at = pc->particles[static_cast<size_t>(c.system)]->transform()->position();
        // The 2 is the gunner's x. The offset of 0.5 is added as given for both facings, not
        // mirrored for left, and y is the muzzle's 1 plus 0.1.
        const float muzzleX = 2 + static_cast<float>(c.weapon) / 10.0f;
        EXPECT_NEAR(at.x, muzzleX + 0.5f, 1e-5f);
        EXPECT_NEAR(at.y, 1.1f, 1e-5f);
        EXPECT_EQ(pc->emissionamount, 200);
        EXPECT_TRUE(pc->alive);
    }
}

// A gunner and a trail manager whose pool is ready once the constructor returns. The Gunner is
// held by pointer because it needs the engine and must be made between BeginBuild and EndBuild;
// gunner is just a view of own.
struct TrailScene {
    fxtest::FxHarness h;
    game::TrailManager* tm = nullptr;
    Gunner* gunner = nullptr;
    std::unique_ptr<Gunner> own;

    TrailScene() {
        engine::Engine& e = h.engine();
        e.RegisterTemplate("Trail", [](engine::Engine& en) {
            GameObject* go = en.CreateObject("Trail");
            go->AddComponent<engine::ShapeRenderer>();
            auto* body = go->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
            // Trails fly level: a pull downwards would add to the small vertical speed that the
            // random height test measures.
            body->SetGravityScale(0);
            go->AddComponent<game::TrailScript>();
            return go;
        });
        e.BeginBuild();
        own = std::make_unique<Gunner>(e, Vector3{0, 0, 0});
        gunner = own.get();
        tm = e.CreateObject("TrailManager")->AddComponent<game::TrailManager>();
        tm->playerSkeleton = gunner->skeleton;
        tm->shooter = gunner->shooter;
        // One trail is put in by hand, and the manager adds its twenty copies to it by the time
        // EndBuild returns, so the skeleton, shooter and first trail must all be set before that.
        tm->TrailsPool.push_back(e.Instantiate("Trail", {}, tm->transform()));
        e.EndBuild();
    }
};

TEST(Trails, PoolHoldsTheTemplateAndTwentyCopiesAllHiddenOnForeground) {
    TrailScene s;
    ASSERT_EQ(s.tm->TrailsPool.size(), 21u);
    for (GameObject* t : s.tm->TrailsPool) {
        EXPECT_FALSE(t->activeSelf()); // the last copy too
        auto* r = t->GetComponent<engine::ShapeRenderer>();
        EXPECT_EQ(r->sortingLayer, engine::SortingLayer::Foreground);
        EXPECT_EQ(r->sortingOrder, 2);
    }
}

TEST(Trails, TwentyOneInFlightLeaveTheNextShotWithoutATrail) {
    TrailScene s;
    // No frame runs between the shots, so no trail can come back and 21 shots empty the pool
    // exactly.
    for (int i = 0; i < 21; ++i)
        s.tm->ShootTrail(false);
    EXPECT_TRUE(s.tm->TrailsPool.empty());
    s.tm->ShootTrail(true); // nothing to show, nothing breaks
    EXPECT_TRUE(s.tm->TrailsPool.empty());
    // trailCount includes the trails in flight, so it stays 21 while the pool is empty.
    EXPECT_EQ(s.tm->trailCount(), 21);
}

TEST(Trails, TrailStartsAtTheMuzzleAndReturnsPastRangePlusOffset) {
    TrailScene s;
    s.gunner->shooter->weapon = WeaponTypes::DoublePistol;
    s.gunner->shooter->range = 5;
    GameObject* t = s.tm->TrailsPool.front();
    s.tm->ShootTrail(false);
    const Vector3 p = t->transform()->position();
    // DoublePistol has index 2, which puts its muzzle at x = 0.2 and the trail's start at 0.7.
    EXPECT_NEAR(p.x, 0.2f + 0.5f, 1e-5f); // the double pistol's muzzle, x + 0.5
    EXPECT_NEAR(p.y, 1.1f, 1e-5f);
    EXPECT_TRUE(t->activeSelf());
    double returnedAt = -1, lastX = 0;
    // Ends at the frame of the return, or after 120 frames, so a trail that stays out fails the
    // check below instead of looping forever.
    for (int i = 0; i < 120 && returnedAt < 0; ++i) {
        // Read before the frame, so after the loop it holds the last x at which the trail was
        // still flying. At 60 frames a second a trail moves about 0.53 a frame, so a return two
        // frames late would break the limit of 1.0.
        lastX = t->transform()->position().x;
        s.h.Frame();
        if (!t->activeSelf())
            returnedAt = s.h->time().time;
    }
    ASSERT_GT(returnedAt, 0) << "the trail never came back";
    EXPECT_GT(t->transform()->position().x, 5.7f);
    EXPECT_LT(lastX, 5.7f + 1.0f); // back on the first frame past range + 0.7 (32 u/s)
    // Shots take from the front and returns go to the back, so the trails are used in turn.
    EXPECT_EQ(s.tm->TrailsPool.back(), t);
}

TEST(Trails, AReusedTrailFliesTheNewWayNotItsOldSpeed) {
    TrailScene s;
    s.gunner->shooter->range = 3;
    // Using all 21 ensures that whichever trail comes next has already flown to the right.
    for (int i = 0; i < 21; ++i) // every trail once to the right
        s.tm->ShootTrail(false);
    s.h.Seconds(0.5);
    ASSERT_EQ(s.tm->TrailsPool.size(), 21u);
    // The facing comes from the shooter; the argument of ShootTrail only switches the random
    // height.
    s.gunner->shooter->left = true;
    GameObject* t = s.tm->TrailsPool.front();
    s.tm->ShootTrail(false);
    s.h.Frames(3);
    // After 3 frames the trail has covered about 1.6 of its range of 3 and is still flying. A push
    // to the left added to an old speed of 32 would come out near 0, not below -20.
    EXPECT_LT(t->GetComponent<engine::Rigidbody2D>()->velocity().x, -20.0f);
    s.h.Seconds(0.5);
    EXPECT_FALSE(t->activeSelf());
}

TEST(Trails, RandomHeightPushesWithinHeightOffset) {
    TrailScene s;
    s.tm->heightOffset = 1;
    GameObject* t = s.tm->TrailsPool.front();
    s.tm->ShootTrail(true);
    // Two frames last about 0.033 s, enough for at least one physics step of 0.02 s.
    s.h.Frames(2);
    const engine::Vector2 v = t->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_GT(v.x, 20.0f);
    // The push may go up or down, hence the absolute value: 1 times 0.02 is 0.02, with a little
    // slack for rounding.
    EXPECT_LE(std::fabs(v.y), 1.0f * 0.02f + 1e-4f); // one step of at most heightOffset
}

} // namespace
