/*
 * Runs a particle system on the harness clock and checks its counts, its allocations and the
 * geometry drawn from it. Fixture applies each test's settings before the component wakes; tests
 * then emit by hand or let time pass. Position checks go through a RenderModule, since they read
 * the vertices of the built frame.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

using engine::ParticleSystem;

struct Fixture {
    gmtest::Harness h;
    ParticleSystem* ps = nullptr;
    // Configured inside a build batch, as a scene builder does, so Awake sees the values.
    template <class F> explicit Fixture(F configure) {
        h->BeginBuild();
        auto* o = h->CreateObject("sparks");
        ps = o->AddComponent<ParticleSystem>();
        configure(*ps);
        h->EndBuild();
    }
};

TEST(ParticleTest, PoolNeverGrowsPastMaxParticles) {
    Fixture f([](ParticleSystem& p) {
        p.maxParticles = 100;
        p.playOnAwake = false;
        p.startLifetime = 10.0f;
        p.rateOverTime = 0;
    });
    // The first 60 fit; of the next 60 only 40 find room under the limit of 100, so Emit returns
    // 40 and the other 20 count as dropped.
    EXPECT_EQ(f.ps->Emit(60), 60);
    EXPECT_EQ(f.ps->Emit(60), 40);
    EXPECT_EQ(f.ps->particleCount(), 100);
    EXPECT_EQ(f.ps->droppedCount(), 20);
    EXPECT_EQ(f.ps->capacity(), 100);

    // A running burst system in steady state: no allocation per frame, pool unchanged.
    f.ps->bursts = {{0.0f, 500}};
    f.ps->looping = true;
    f.ps->duration = 0.5f;
    f.ps->Play();
    // These frames let the system settle after Play, so one-time work stays out of the allocation
    // count taken next.
    f.h.Frames(3);
    uint64_t before = gmtest::ThreadAllocationCount();
    f.h.Frames(120);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    EXPECT_EQ(f.ps->capacity(), 100);
    EXPECT_LE(f.ps->particleCount(), 100);
}

TEST(ParticleTest, BurstsFireOncePerCycleAndParticlesExpire) {
    Fixture f([](ParticleSystem& p) {
        p.maxParticles = 1000;
        p.duration = 1.0f;
        p.looping = false;
        p.rateOverTime = 0;
        p.startLifetime = 0.5f;
        p.bursts = {{0.0f, 30}, {0.25f, 20}};
    });
    f.h.Frame();
    EXPECT_EQ(f.ps->particleCount(), 30);
    // Now just past 0.3 s, the burst at 0.25 s has added its 20 while the first 30 are still
    // alive.
    f.h.Seconds(0.3);
    EXPECT_EQ(f.ps->particleCount(), 50);
    // At about 0.8 s the second burst is gone too, as it ended at 0.75 s.
    f.h.Seconds(0.5); // the first burst has lived its 0.5 s
    EXPECT_EQ(f.ps->particleCount(), 0);
    EXPECT_TRUE(f.ps->isPlaying()); // still inside its 1 s cycle
    f.h.Seconds(0.3);
    EXPECT_EQ(f.ps->particleCount(), 0); // no burst again: one cycle, not looping
    EXPECT_FALSE(f.ps->isEmitting());
    EXPECT_FALSE(f.ps->isPlaying());
}

TEST(ParticleTest, RateEmitsPerSecondAndGravityPullsDown) {
    Fixture f([](ParticleSystem& p) {
        p.maxParticles = 1000;
        p.duration = 10.0f;
        p.rateOverTime = 30;
        // A lifetime far beyond the test keeps every particle alive, so the count equals the
        // number emitted; zero start speed leaves the fall to gravity alone.
        p.startLifetime = 100.0f;
        p.startSpeed = 0.0f;
        p.gravityModifier = 1.0f;
    });
    f.h.Seconds(1.0);
    EXPECT_NEAR(f.ps->particleCount(), 30, 1);

    // Drawn geometry sits below the emitter after falling (world space, y up).
    auto* module = f.h->AddModule(std::make_unique<engine::RenderModule>(f.h.engine()));
    module->BuildFrame(1280, 720);
    const auto& w = module->worldList();
    ASSERT_FALSE(w.vertices.empty());
    float lowest = 0;
    for (const auto& v : w.vertices)
        lowest = std::min(lowest, v.y);
    EXPECT_LT(lowest, -4.0f); // ½·9.81·1² ≈ 4.9 for the oldest
}

TEST(ParticleTest, LocalSpaceParticlesFollowTheEmitter) {
    for (bool world : {true, false}) {
        SCOPED_TRACE(world ? "world" : "local");
        Fixture f([&](ParticleSystem& p) {
            p.worldSpace = world;
            p.playOnAwake = false;
            p.startSpeed = 0.0f;
            p.startLifetime = 10.0f;
            p.startSize = 0.2f;
        });
        f.ps->Emit(1);
        // The move must come after Emit: a world space particle stays at x = 0 where it was born,
        // a local one is carried to x = 5.
        f.ps->transform()->SetPosition({5, 0, 0});
        auto* module = f.h->AddModule(std::make_unique<engine::RenderModule>(f.h.engine()));
        module->BuildFrame(1280, 720);
        // The mean x of the vertices gives the particle's centre whatever its size. With no
        // vertices the division yields NaN, which fails the check below.
        float cx = 0;
        for (const auto& v : module->worldList().vertices)
            cx += v.x;
        cx /= static_cast<float>(module->worldList().vertices.size());
        EXPECT_NEAR(cx, world ? 0.0f : 5.0f, 1e-4f);
    }
}

} // namespace
