/*
 * Runs colour walks and pooled faders inside a Street scene, stepping it by frames or seconds and
 * reading back tints, alphas and pool sizes. The walk tests put a ColorSwaper beside a renderer
 * and follow its index, its fadding flag and its finish event. The fader tests ask the scene's
 * ColorSwapperPool for fades and check that a borrowed fader goes back with its target restored.
 * Fields must be set before the walk is started, and nothing advances until the scene is stepped.
 */
#include "engine/render/ShapeRenderer.h"
#include "game/colour/ColorSwaper.h"
#include "game/colour/SkeletonColorSwapper.h"
#include "game/pickups/HealthCase.h"
#include "tests/game/zombies/Street.h"

#include <gtest/gtest.h>

using namespace street;
using engine::Color;

namespace {

// With the spawner off, no zombies compete for faders, so the pool counts belong to the test
// alone.
Options FadersOnly(bool pickups = false) {
    Options o;
    o.spawner = false;
    o.pickups = pickups;
    return o;
}

struct Counter {
    int n = 0;
    void Hit() { ++n; }
};

engine::ui::Image* MakeImage(Street& s) {
    engine::GameObject* o = s.engine().CreateObject("Flash");
    auto* img = o->AddComponent<engine::ui::Image>();
    img->color = Color::white();
    return img;
}

// Idle faders sit in SkeletonPool and working ones are counted by busyCount, so lending one leaves
// this sum unchanged. A change in the sum means the pool has created new objects.
int FaderObjects(ColorSwapperPool* p) {
    return static_cast<int>(p->SkeletonPool.size()) + p->busyCount();
}

// ------------------------------------------------------------------ colour walks

TEST(ColorWalk, ANonLoopingWalkEndsOnceAtItsLastColourAndLeavesTheOffColour) {
    Street s(FadersOnly());
    engine::GameObject* o = s.engine().CreateObject("Beam");
    auto* rend = o->AddComponent<engine::ShapeRenderer>();
    auto* walk = o->AddComponent<ColorSwaper>();
    walk->rend = rend;
    walk->Colors = {Color(1, 0, 0, 1), Color(0, 0, 1, 0.5f)};
    walk->updateTime = 0;
    walk->timePerSwap = 0.5f;
    Counter done;
    walk->OnColorChangeFinished.Add(engine::Event<>::Handler::Bind<&Counter::Hit>(&done));
    walk->SetFadding(true);
    bool reachedFirst = false;
    // The cap of 200 frames turns a walk that never ends into a failed expectation instead of a
    // hang.
    for (int i = 0; i < 200 && walk->fadding; ++i) {
        s.Frames(1);
        // The index is back at 0 once the walk has ended, so passing through 1 has to be noticed
        // while it runs.
        reachedFirst = reachedFirst || walk->index == 1;
        if (walk->fadding) {
            EXPECT_EQ(done.n, 0);
        }
    }
    EXPECT_TRUE(reachedFirst);
    EXPECT_FALSE(walk->fadding);
    EXPECT_EQ(done.n, 1);
    // The tint ends at offColor, not at the half-transparent blue that closes the list.
    EXPECT_EQ(rend->tint, walk->offColor);
    EXPECT_EQ(walk->index, 0);
    // Sixty more frames would expose a finished walk that raised its event again.
    s.Frames(60);
    EXPECT_EQ(done.n, 1);
}

TEST(ColorWalk, ALoopingWalkNeverEndsAndASpriteWalkWritesTheSpriteColour) {
    Street s(FadersOnly());
    engine::GameObject* o = s.engine().CreateObject("Ship");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    auto* walk = o->AddComponent<ColorSwaper>();
    walk->spriteRend = sprite;
    walk->Colors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1)};
    walk->loop = true;
    walk->updateTime = 0;
    walk->timePerSwap = 0.6f;
    Counter done;
    walk->OnColorChangeFinished.Add(engine::Event<>::Handler::Bind<&Counter::Hit>(&done));
    walk->StartSpriteSwap();
    int laps = 0, last = 0;
    for (int i = 0; i < 600; ++i) {
        s.Frames(1);
        // With two colours the index goes 0, 1, 0, so a drop below the previous value marks one
        // completed lap.
        if (walk->index < last)
            ++laps;
        last = walk->index;
    }
    EXPECT_GE(laps, 3);
    EXPECT_TRUE(walk->fadding);
    EXPECT_EQ(done.n, 0);
    EXPECT_EQ(sprite->color, walk->savedColor);
}

TEST(ColorWalk, StepsFollowSceneTimeAndStopWhileFrozen) {
    Street s(FadersOnly());
    engine::GameObject* o = s.engine().CreateObject("Beam");
    auto* rend = o->AddComponent<engine::ShapeRenderer>();
    auto* walk = o->AddComponent<ColorSwaper>();
    walk->rend = rend;
    walk->Colors = {Color(1, 1, 1, 1)};
    walk->updateTime = 0.25f;
    walk->timePerSwap = 0.5f;
    rend->tint = Color(0, 0, 0, 0);
    walk->SetFadding(true);
    // The tint goes from 0 through 0.5, 0.75 and 0.875 to 0.9375. Three steps or five (0.96875)
    // would fall outside the tolerance.
    s.Seconds(1.05);
    // A step once more than 0.25 s have passed: four in this second, each halving the gap.
    EXPECT_NEAR(rend->tint.r, 1 - std::pow(0.5f, 4.0f), 1e-4f);
    const Color at = rend->tint;
    // Frames still run at time scale 0 but add no scene time, so the 0.25 s wait can't elapse.
    s.engine().time().timeScale = 0;
    s.Frames(120);
    EXPECT_EQ(rend->tint, at);
}

// ------------------------------------------------------------------ faders

TEST(Faders, AnImageFadesInTenStepsThenIsHiddenWhiteAndItsFaderGoesBack) {
    Street s(FadersOnly());
    ColorSwapperPool* pool = s.faders;
    const int idle = static_cast<int>(pool->SkeletonPool.size());
    engine::ui::Image* img = MakeImage(s);
    pool->DoAFade(img, 0.1f);
    EXPECT_EQ(pool->busyCount(), 1);
    int frames = 0;
    // The image being hidden marks the end of the fade. Steps of 0.1 from alpha 1 need about ten
    // frames, with one frame of slack for rounding and start order.
    while (img->gameObject()->activeSelf() && frames < 100) {
        s.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 10, 1);
    // Full alpha is restored after hiding, so the image is visible when it is next activated.
    EXPECT_EQ(img->color, Color::white());
    EXPECT_EQ(pool->busyCount(), 0);
    EXPECT_EQ(static_cast<int>(pool->SkeletonPool.size()), idle);
    // The fader just returned is expected at the end of the list.
    auto* f = pool->SkeletonPool.back()->GetComponent<SkeletonColorSwapper>();
    EXPECT_EQ(f->imgBackup, nullptr) << "cleared before going back";
    EXPECT_FALSE(f->fadding);
}

TEST(Faders, MoreFadesThanFadersGrowThePoolByPoolCount) {
    Street s(FadersOnly());
    ColorSwapperPool* pool = s.faders;
    const int before = FaderObjects(pool);
    const int idle = static_cast<int>(pool->SkeletonPool.size()) - 1; // entry 0 is the model
    // One request more than there are idle faders forces exactly one growth. With four idle, the
    // fifth fade would trigger it.
    for (int i = 0; i < idle + 1; ++i)
        pool->DoAFade(MakeImage(s), 0.1f);
    EXPECT_EQ(FaderObjects(pool), before + pool->poolCount);
    EXPECT_EQ(pool->busyCount(), idle + 1);
    s.Frames(15);
    EXPECT_EQ(pool->busyCount(), 0);
}

TEST(Faders, ARequestWithoutATargetKeepsItsFader) {
    Street s(FadersOnly());
    ColorSwapperPool* pool = s.faders;
    const size_t idle = pool->SkeletonPool.size();
    // A bare nullptr would fit several pointer overloads of DoAFade, so the cast picks the one
    // under test.
    pool->DoAFade(static_cast<engine::ui::Image*>(nullptr), 0.1f);
    pool->DoAFade(static_cast<engine::SkeletonAnimation*>(nullptr));
    pool->DoASpriteRendererFade(nullptr, 0.1f);
    EXPECT_EQ(pool->busyCount(), 0);
    EXPECT_EQ(pool->SkeletonPool.size(), idle);
}

TEST(Faders, ARendererFadeWithFreeReturnsItsPickup) {
    Street s(FadersOnly(true));
    PoolOfPickups* p = s.pickups;
    p->SpawnHealth();
    engine::GameObject* o = p->currentDrops[0];
    auto* c = o->GetComponent<HealthCase>();
    s.faders->DoAFade(c->sprite, 0.5f, true);
    // 0.06 per step: 17 steps from 1 to 0.01 or less.
    s.Frames(15);
    // Fifteen steps leave alpha at 1 - 0.90 = 0.10, still visible. Four more frames go past the
    // seventeenth step.
    EXPECT_TRUE(o->activeSelf());
    s.Frames(4);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(p->poolHelathCase.back(), o);
    EXPECT_EQ(c->sprite->color.a, 1);
}

TEST(Faders, AZombieGoingBackStopsTheFadeThatHeldIt) {
    Options o;
    // A pool limit of one zombie for each type makes the second spawn reuse the first zombie,
    // which the test depends on.
    o.tuneSpawner = [](SpawnerData& d) { d.MaxEnemyPoolSize = {1, 1, 1, 1}; };
    Street s(o);
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    z->TakeDamage({0, 0}, 1000, WeaponTypes::Pistol);
    ASSERT_TRUE(s.Until([&] { return z->fadding; }, 5));
    s.Frames(3);
    // Freed by someone else mid-fade (its body reached alpha 0 another way).
    z->Free(nullptr);
    EXPECT_EQ(s.faders->busyCount(), 0);
    EnemyAI* again = s.Spawn(EnemyTypes::Basic);
    ASSERT_EQ(again, z) << "the same zombie comes out again";
    // A fade left running from the first life would lower the alpha, or send the zombie back to
    // its pool, within these frames.
    s.Frames(30);
    EXPECT_EQ(z->Skeleton()->GetColor().a, 1) << "no stale fade";
    EXPECT_FALSE(z->inPool);
}

} // namespace
