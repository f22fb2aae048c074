#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::FramePacer;

// A clock in microseconds; at 50 frames a second a slot is 20000 ticks.
constexpr uint64_t kFreq = 1000000;
constexpr int kRate = 50;
constexpr uint64_t kSlot = 20000;

// Runs frames whose work takes the given ticks, sleeping what the pacer asks; returns when
// each frame began.
std::vector<uint64_t> RunFrames(FramePacer& p, uint64_t& now, const std::vector<uint64_t>& work,
                                int rate = kRate) {
    std::vector<uint64_t> starts;
    for (uint64_t w : work) {
        now += w;
        now += p.FrameDone(now, rate);
        p.FrameStarted(now);
        starts.push_back(now);
    }
    return starts;
}

TEST(FramePacer, HoldsTheRateExactlyAndMakesUpASlowFrame) {
    FramePacer p(kFreq);
    uint64_t now = 1000;
    p.FrameStarted(now);
    // Quick frames land on the grid exactly (whole-millisecond sleeps would drift).
    auto s = RunFrames(p, now, {3000, 7000, 15000});
    EXPECT_EQ(s, (std::vector<uint64_t>{1000 + kSlot, 1000 + 2 * kSlot, 1000 + 3 * kSlot}));
    // One frame overruns by 0.6 of a slot: the next starts at once and the grid holds after it.
    s = RunFrames(p, now, {32000, 2000, 2000});
    EXPECT_EQ(s[0], 1000 + 3 * kSlot + 32000);
    EXPECT_EQ(s[1], 1000 + 5 * kSlot);
    EXPECT_EQ(s[2], 1000 + 6 * kSlot);
    EXPECT_EQ(p.frames(), 6);
    EXPECT_EQ(p.late(), 1);
}

TEST(FramePacer, AStallStartsANewGridInsteadOfABurst) {
    FramePacer p(kFreq);
    uint64_t now = 0;
    p.FrameStarted(now);
    auto s = RunFrames(p, now, {100000, 1000, 1000});
    EXPECT_EQ(s[0], 100000u);
    EXPECT_EQ(s[1], 100000 + kSlot);
    EXPECT_EQ(s[2], 100000 + 2 * kSlot);
}

TEST(FramePacer, FramesPacedByAFasterVsyncAreNeverHeldBack) {
    // A display refreshing every 19990 ticks, a shade faster than the 20000-tick slot: its
    // present returns at each refresh, and no frame may wait on top of that.
    FramePacer p(kFreq);
    uint64_t now = 0;
    p.FrameStarted(now);
    for (int i = 0; i < 2000; ++i) {
        now += 19990;
        ASSERT_EQ(p.FrameDone(now, kRate), 0u) << "frame " << i;
        p.FrameStarted(now);
    }
    EXPECT_EQ(p.late(), 0);
}

TEST(FramePacer, UnpacedWhenTheRateIsZeroAndPacedFromThereAfter) {
    FramePacer p(kFreq);
    uint64_t now = 0;
    p.FrameStarted(now);
    auto s = RunFrames(p, now, {1000, 1000}, 0);
    EXPECT_EQ(s, (std::vector<uint64_t>{1000, 2000}));
    EXPECT_EQ(p.late(), 0);
    s = RunFrames(p, now, {1000}, kRate);
    EXPECT_EQ(s[0], 2000 + kSlot);
}

TEST(FramePacer, WorkPercentiles) {
    FramePacer p(kFreq);
    EXPECT_EQ(p.WorkPercentileMs(0.99), 0);
    uint64_t now = 0;
    p.FrameStarted(now);
    std::vector<uint64_t> work(98, 4100); // 4.1 ms
    work.push_back(9900);
    work.push_back(250000); // beyond the last bin
    RunFrames(p, now, work);
    EXPECT_DOUBLE_EQ(p.WorkPercentileMs(0.5), 4.25);
    EXPECT_DOUBLE_EQ(p.WorkPercentileMs(0.99), 10.0);
    EXPECT_DOUBLE_EQ(p.WorkPercentileMs(1.0), 100.0);
    EXPECT_DOUBLE_EQ(p.slowestWorkMs(), 250.0);
}

} // namespace
