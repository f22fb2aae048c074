/*
 * Checks timed sprite playback: which frame shows at a given moment, and how often the end and
 * loop events fire. Each test builds a Fixture that starts a three-frame animation and counts
 * events, then advances the harness clock. The frame on show is read back from the renderer
 * through its texture id.
 */
#include "engine/render/FrameAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameAnimation;
using engine::FrameAnimator;

// Three frames told apart by their texture id (never drawn here).
std::shared_ptr<FrameAnimation> ThreeFrames(bool loop) {
    auto a = std::make_shared<FrameAnimation>();
    for (int i = 0; i < 3; ++i) {
        engine::Sprite s;
        s.texture = 10 + i;
        a->frames.push_back(s);
    }
    a->durations = {0.1f, 0.2f, 0.1f};
    a->loop = loop;
    return a;
}

struct Fixture {
    gmtest::Harness h;
    engine::SpriteRenderer* sprite = nullptr;
    FrameAnimator* player = nullptr;
    int completed = 0, looped = 0;
    explicit Fixture(bool loop) {
        auto* o = h->CreateObject("muzzle");
        sprite = o->AddComponent<engine::SpriteRenderer>();
        player = o->AddComponent<FrameAnimator>();
        // The handlers capture this, so a Fixture must stay where it was built; they are added
        // before Play so that no event goes uncounted.
        player->completed.Add([this](FrameAnimator&) { ++completed; });
        player->looped.Add([this](FrameAnimator&) { ++looped; });
        player->Play(ThreeFrames(loop));
    }
    int shown() const { return sprite->sprite.texture - 10; }
};

TEST(FrameAnimatorTest, FramesFollowTheirDurationsAndCompleteOnce) {
    Fixture f(false);
    struct Step {
        double seconds;
        int frame;
    };
    // Frame boundaries at 0.1, 0.3, end at 0.4; checked between them.
    const Step steps[] = {{0.05, 0}, {0.1, 1}, {0.1, 1}, {0.1, 2}, {0.2, 2}};
    // The steps add up, so the checks fall at 0.05, 0.15, 0.25, 0.35 and 0.55 s, the last one past
    // the end.
    for (const auto& s : steps) {
        f.h.Seconds(s.seconds);
        EXPECT_EQ(f.shown(), s.frame) << "at " << f.h->time().time;
    }
    EXPECT_FALSE(f.player->playing());
    EXPECT_EQ(f.completed, 1);
    f.h.Seconds(1.0);
    EXPECT_EQ(f.completed, 1);
    EXPECT_EQ(f.shown(), 2); // the last frame stays
}

TEST(FrameAnimatorTest, LoopingWrapsWithAnEventPerCycle) {
    Fixture f(true);
    f.h.Seconds(1.0); // 2.5 cycles of 0.4 s
    EXPECT_EQ(f.looped, 2);
    EXPECT_EQ(f.completed, 0);
    EXPECT_TRUE(f.player->playing());
    EXPECT_EQ(f.shown(), 1); // 0.2 s into the third cycle
}

TEST(FrameAnimatorTest, ZeroLengthFramesDoNotHang) {
    Fixture f(true);
    auto a = ThreeFrames(true);
    a->durations = {0, 0, 0};
    // With frameRate zero as well, neither source gives a frame any length, and a loop that steps
    // until the elapsed time is used up would never return.
    a->frameRate = 0;
    f.player->Play(a);
    f.h.Frames(3); // bounded work per frame
    EXPECT_TRUE(f.player->playing());
}

} // namespace
