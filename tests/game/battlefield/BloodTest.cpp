// Blood spots from the pooled animators: growth when the pool runs dry, the forced return at
// 1 s, mirroring and turning, and a steady stream that neither grows the pool nor allocates.
#include "engine/render/SpriteRenderer.h"
#include "game/battlefield/BloodRenderer.h"
#include "game/battlefield/UsableAnimation.h"
#include "tests/game/battlefield/EffectsFixture.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::GameObject;
using engine::Vector3;
using game::BloodRenderer;
using game::UsableAnimation;

// A blood renderer whose spot shows `frames` frames of `frameSeconds` each.
struct BloodScene {
    // The engine inside h owns the objects that blood points into, so the pointer is good only
    // while the scene lives.
    fxtest::FxHarness h;
    BloodRenderer* blood = nullptr;

    // The pool is already filled when this returns, so a test may take animatorPool.front() at
    // once. The template has to be registered before the renderer is built, because the pool's
    // animators come from it.
    BloodScene(int minPool, int frames, float frameSeconds, int maxPool = 64) {
        engine::Engine& e = h.engine();
        e.RegisterTemplate("UsableAnimator", [](engine::Engine& en) {
            GameObject* go = en.CreateObject("UsableAnimator");
            go->AddComponent<engine::SpriteRenderer>();
            go->AddComponent<UsableAnimation>();
            return go;
        });
        auto anim = std::make_shared<engine::FrameAnimation>();
        // Both lists get one entry per frame, so a spot lasts frames * frameSeconds: 4 frames of
        // 0.6 s make 2.4 s.
        for (int i = 0; i < frames; ++i) {
            anim->frames.push_back(engine::Sprite::FromMesh(std::make_shared<engine::ShapeMesh>()));
            anim->durations.push_back(frameSeconds);
        }
        // The settings are written before EndBuild, since the pool is sized from MinPoolSize by
        // the time EndBuild returns.
        e.BeginBuild();
        blood = e.CreateObject("BloodRenderer")->AddComponent<BloodRenderer>();
        blood->MinPoolSize = minPool;
        blood->MaxPoolSize = maxPool;
        blood->spotBlood.animation = anim;
        blood->spotBlood.scale = 0.5f;
        e.EndBuild();
    }

    // Counts visible spots through the renderer's direct children, free and in use alike. Every
    // child must carry a SpriteRenderer, as the result of GetComponent is used unchecked.
    int Shown() const {
        int n = 0;
        for (int i = 0; i < blood->transform()->childCount(); ++i)
            if (blood->transform()
                    ->GetChild(i)
                    ->gameObject()
                    ->GetComponent<engine::SpriteRenderer>()
                    ->enabled())
                ++n;
        return n;
    }
    // Gives 0 while the animator is out, 1 once it is back; 2 would mean it was returned twice and
    // could be handed to two hits.
    int Count(GameObject* go) const {
        return static_cast<int>(
            std::count(blood->animatorPool.begin(), blood->animatorPool.end(), go));
    }
};

TEST(Blood, EmptyPoolDropsTheHitAndDoublesWithoutAllocatingThenTheNextHitShows) {
    BloodScene s(4, 4, 1.0f); // spots that outlast the burst
    ASSERT_EQ(s.blood->animatorPoolSize, 4);
    for (int i = 0; i < 4; ++i)
        s.blood->SpawnSpotBlood(Vector3{static_cast<float>(i), 1, 1}, 1);
    EXPECT_EQ(s.Shown(), 4);
    // Read after the first four hits, so that only the fifth is measured.
    const uint64_t before = gmtest::ThreadAllocationCount();
    s.blood->SpawnSpotBlood(Vector3{5, 1, 1}, 1); // the fifth: dropped, pool grows
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    EXPECT_EQ(s.Shown(), 4);
    // animatorPoolSize counts the animators in use as well, while animatorPool holds just the free
    // ones: 4 out plus 4 new make 8 and 4.
    EXPECT_EQ(s.blood->animatorPoolSize, 8);
    EXPECT_EQ(s.blood->animatorPool.size(), 4u);
    s.blood->SpawnSpotBlood(Vector3{6, 1, 1}, 1);
    EXPECT_EQ(s.Shown(), 5);
}

TEST(Blood, GrowthStopsAtMaxPoolSizeAndDisabledBloodShowsNothing) {
    BloodScene s(2, 4, 1.0f, 3);
    // The third hit finds the pool of 2 empty. Doubling would give 4, but the cap of 3 lets in a
    // single new animator; the fourth hit shows it and the rest are dropped.
    for (int i = 0; i < 10; ++i)
        s.blood->SpawnSpotBlood(0, 0, 1);
    EXPECT_EQ(s.blood->animatorPoolSize, 3);
    EXPECT_EQ(s.Shown(), 3);

    BloodScene off(2, 4, 1.0f);
    off.blood->SetEnabled(false);
    off.blood->SpawnSpotBlood(0, 0, 1);
    EXPECT_EQ(off.Shown(), 0);
    // Both animators are still free, so the disabled renderer took none out, rather than taking
    // one and leaving it hidden.
    EXPECT_EQ(off.blood->animatorPool.size(), 2u);
}

TEST(Blood, SpotIsPlacedMirroredForLeftAndTurnsFurtherEachUse) {
    // With one animator in the pool the second hit must reuse it, which lets the two angles be
    // compared. Its 0.1 s of animation is well over after the 0.3 s wait.
    BloodScene s(1, 2, 0.05f);
    GameObject* a = s.blood->animatorPool.front();
    s.blood->SpawnSpotBlood(2, 3, -1);
    EXPECT_EQ(a->transform()->position(), (Vector3{2, 3, 1}));
    // Direction -1 only flips the sign of the x scale: 0.5 becomes -0.5 and y stays 0.5.
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, -0.5f);
    EXPECT_FLOAT_EQ(a->transform()->localScale().y, 0.5f);
    const float first = a->transform()->localRotation();
    s.h.Seconds(0.3); // played out and back in the pool
    ASSERT_EQ(s.Count(a), 1);
    s.blood->SpawnSpotBlood(2, 3, 1);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 0.5f);
    // The angle has to add up without wrapping at 360, or the second reading could be lower than
    // the first.
    const float added = a->transform()->localRotation() - first;
    EXPECT_GE(added, 0.0f);
    EXPECT_LE(added, 360.0f);
    EXPECT_NE(added, 0.0f);
}

TEST(Blood, LongSpotIsCutOffAtOneSecond) {
    BloodScene s(2, 4, 0.6f); // 2.4 s of animation
    GameObject* a = s.blood->animatorPool.front();
    s.blood->SpawnSpotBlood(0, 0, 1);
    // The two waits end at 0.95 s and 1.05 s, one on each side of the limit.
    s.h.Seconds(0.95);
    EXPECT_EQ(s.Count(a), 0);
    EXPECT_TRUE(a->GetComponent<UsableAnimation>()->playing);
    s.h.Seconds(0.1);
    EXPECT_EQ(s.Count(a), 1);
    EXPECT_FALSE(a->GetComponent<UsableAnimation>()->playing);
    EXPECT_FALSE(a->GetComponent<engine::SpriteRenderer>()->enabled());
}

TEST(Blood, ForcedReturnOfASpotAlreadyBackIsNotAddedTwiceNorCutsItsNextUse) {
    BloodScene s(1, 3, 0.15f); // ends by itself after about 0.45 s
    GameObject* a = s.blood->animatorPool.front();
    s.blood->SpawnSpotBlood(0, 0, 1);
    // 0.75 s lies after the first spot's own end at 0.45 s and before its forced return.
    s.h.Seconds(0.75);
    ASSERT_EQ(s.Count(a), 1);
    // The forced return of that first spot would fall at 1.0 s; a second spot starts before.
    s.blood->SpawnSpotBlood(0, 0, 1);
    // The second spot is now about 0.3 s into its 0.45 s, so a leftover return from the first
    // would show as a cut here.
    s.h.Seconds(0.3); // past 1.0 s: the second spot still plays
    EXPECT_TRUE(a->GetComponent<UsableAnimation>()->playing);
    EXPECT_EQ(s.Count(a), 0);
    // By now the second spot has ended by itself and its own forced return has also come due, yet
    // the pool holds it once.
    s.h.Seconds(1.0);
    EXPECT_EQ(s.Count(a), 1);
    a->GetComponent<UsableAnimation>()->ForceFree(); // once more while already in the pool
    EXPECT_EQ(s.Count(a), 1);
    EXPECT_EQ(s.blood->animatorPool.size(), 1u);
}

TEST(Blood, SteadyHitsNeitherGrowThePoolNorAllocate) {
    // 20 hits a second lasting 0.63 s keep about 13 spots out at a time, well under 24.
    BloodScene s(24, 7, 0.09f); // 0.63 s spots, as in the game's data
    // Kept outside the lambda so that the second run carries on the hit pattern where the first
    // stopped.
    int frame = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            if (frame % 3 == 0) // 20 hits a second, a heavy fight
                s.blood->SpawnSpotBlood(static_cast<float>(frame % 7), 1, frame % 2 ? 1 : -1);
            s.h.Frame();
        }
    };
    // Two seconds of warm-up, longer than the forced return, before allocations are counted.
    run(120);
    const uint64_t before = gmtest::ThreadAllocationCount();
    run(600);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    EXPECT_EQ(s.blood->animatorPoolSize, 24);
}

TEST(UsableAnimation, LoopsOrStopsAndHidesAtTheEnd) {
    struct Case {
        bool loop;
        bool playingAfter;
        float alphaAfter;
    };
    for (const Case c : {Case{true, true, 1.0f}, Case{false, false, 0.0f}}) {
        fxtest::FxHarness h;
        auto anim = std::make_shared<engine::FrameAnimation>();
        for (int i = 0; i < 3; ++i) {
            // Each frame gets a mesh of its own, so comparing mesh pointers tells which frame is
            // shown.
            anim->frames.push_back(engine::Sprite::FromMesh(std::make_shared<engine::ShapeMesh>()));
            anim->durations.push_back(0.1f);
        }
        game::AnimationSet set{anim, 0};
        GameObject* go = h->CreateObject("Flash");
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        auto* ua = go->AddComponent<UsableAnimation>();
        ua->Loop = c.loop;
        ua->Set(set);
        ua->Play(1);
        // Read before any time passes: Play(1) must put frame 1 on the renderer at once.
        EXPECT_EQ(sr->sprite.mesh, anim->frames[1].mesh);
        // The whole animation is 0.3 s long, so 0.5 s is past its end for both cases.
        h.Seconds(0.5);
        EXPECT_EQ(ua->playing, c.playingAfter) << "loop " << c.loop;
        EXPECT_FLOAT_EQ(sr->color.a, c.alphaAfter) << "loop " << c.loop;
    }
}

} // namespace
