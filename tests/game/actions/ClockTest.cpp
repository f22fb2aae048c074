/*
 * Feeds a Clock hand-picked time steps and checks when its callback fires and what time is left,
 * then lets engine frames drive a Clock inside a component and a Timer component. A Clock has no
 * time source of its own: its owner must start it and pass the elapsed time to Update. The
 * callbacks count into one file-wide counter, which each test using it resets first.
 */
#include "game/actions/Clock.h"
#include "game/actions/Timer.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace GameScripts::Utilities;

namespace {

int ticks = 0;

struct Case {
    const char* name;
    float target;
    bool start;
    // Runs parallel to callsAfter, which is read at the same index and so needs at least as many
    // entries.
    std::vector<float> updates;
    std::vector<int> callsAfter; // running count of callbacks after each update
    float timeAfter;
};

// clang-format off
const Case cases[] = {
    {"calls once on reaching the target, excess dropped", 1.0f, true, {0.4f, 0.4f, 0.4f, 0.4f}, {0, 0, 1, 1}, 0.4f},
    {"a new clock does not run until started",           0.5f, false, {1, 1},                  {0, 0},       0},
    {"one call per update however far past the target",  0.5f, true, {2, 0.25f, 0.25f},       {1, 1, 2},    0},
    {"target 0 calls on every update",                      0, true, {0, 0.1f},               {1, 2},       0},
};
// clang-format on

TEST(ClockTest, RepeatsAsTabled) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ticks = 0;
        Clock clock(c.target, [] { ++ticks; });
        if (c.start)
            clock.Start();
        for (size_t i = 0; i < c.updates.size(); ++i) {
            // With target 1 and steps of 0.4 the third update reaches 1.2, calls back and sets the
            // time to 0, not 0.2; the fourth leaves 0.4.
            clock.Update(c.updates[i]);
            EXPECT_EQ(ticks, c.callsAfter[i]) << "after update " << i + 1;
        }
        EXPECT_FLOAT_EQ(clock.time, c.timeAfter);
    }
}

TEST(ClockTest, PauseHoldsTheTimeAndResetRestartsItWithoutStopping) {
    ticks = 0;
    Clock clock;
    // Not started yet, so this second is ignored.
    clock.Update(1);
    clock.Start(); // no callback given: reaching the target does nothing harmful
    clock.Update(1);
    EXPECT_FLOAT_EQ(clock.time, 0);
    clock.SetTargetTime(1.0f);
    clock.SetCallback([] { ++ticks; });
    clock.Update(0.75f);
    clock.Pause();
    // Five seconds while paused neither count nor call back.
    clock.Update(5);
    EXPECT_FLOAT_EQ(clock.time, 0.75f);
    clock.Start();
    // Drops the held 0.75 but leaves the clock running. Had it been kept, the next 0.75 would pass
    // the target of 1 at once; from zero it takes the further 0.25.
    clock.Reset();
    EXPECT_TRUE(clock.running);
    clock.Update(0.75f);
    EXPECT_EQ(ticks, 0);
    clock.Update(0.25f);
    EXPECT_EQ(ticks, 1);
}

// An owner that advances its clock by the frame's scaled time, as the spawners and zombies do.
struct Stepper : engine::Component {
    Clock clock{0.5f, [] { ++ticks; }};
    void Start() override { clock.Start(); }
    void Update() override {
        const engine::Time& t = engine().time();
        // The scale is applied here, so a time scale of 0 feeds the clock zero-length steps while
        // frames go on.
        clock.Update(t.deltaTime * t.timeScale);
    }
};

TEST(ClockTest, FollowsItsOwnersFramesAndStopsWithTimeScaleZero) {
    gmtest::Harness h;
    ticks = 0;
    h->CreateObject("owner")->AddComponent<Stepper>();
    // That leaves 120 updates of 1/60 s, or 2 s, which is four periods of 0.5 s.
    h.Frames(121); // the first frame only starts the component
    EXPECT_EQ(ticks, 4);
    h->time().timeScale = 0;
    h.Frames(120);
    EXPECT_EQ(ticks, 4);
}

TEST(TimerTest, RaisesTriggerInTheFramesOfItsEventsOnly) {
    gmtest::Harness h;
    auto* timer = h->CreateObject("timer")->AddComponent<Timer>();
    timer->eventTime = 0.5f;
    std::vector<float> stamps;
    for (int i = 0; i < 120; ++i) {
        h.Frame();
        if (timer->trigger) {
            EXPECT_FLOAT_EQ(timer->lastEventTime, timer->time);
            stamps.push_back(timer->time);
        }
    }
    // Three events in 2 s, not four: an event needs more than 0.5 s since the last one, so it
    // comes every 31 frames, at about frames 31, 62 and 93, and the next would be at 124.
    ASSERT_EQ(stamps.size(), 3u);
    for (size_t i = 1; i < stamps.size(); ++i) {
        EXPECT_GT(stamps[i] - stamps[i - 1], 0.5f);
        // An interval may overshoot by the frame that crosses the limit; the extra half frame
        // allows for rounding.
        EXPECT_LT(stamps[i] - stamps[i - 1], 0.5f + 1.5f / 60);
    }
    timer->OnOff = false;
    h.Frames(60);
    EXPECT_FALSE(timer->trigger);
}

} // namespace
