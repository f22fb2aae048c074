/*
 * Checks the wall clock's stored text form, its day and span arithmetic, and the override that
 * lets a test fix the time. Times are whole seconds held in an integer.
 */
#include "engine/WallClock.h"

#include <gtest/gtest.h>

using engine::WallClock;

TEST(WallClock, StoredFormRoundTripsAndRefusesAnythingElse) {
    const int64_t t = WallClock::FromFields(2026, 2, 28, 23, 59, 7);
    EXPECT_EQ(WallClock::Format(t), "02/28/2026 23:59:07");
    EXPECT_EQ(WallClock::Parse("02/28/2026 23:59:07"), t);
    // 2024 is a leap year, so this date is valid, while the same day in 2026 is refused below. The
    // other refusals cover out-of-range fields, missing leading zeros, a trailing space and a time
    // before 1970.
    EXPECT_EQ(WallClock::Parse("02/29/2024 00:00:00"), WallClock::FromFields(2024, 2, 29));
    for (const char* bad : {"", "garbage", "02/29/2026 00:00:00", "13/01/2026 00:00:00",
                            "12/31/2026 24:00:00", "12/31/2026 23:60:00", "1/1/2026 00:00:00",
                            "12/31/2026 23:59:59 ", "12/31/1969 23:59:59", "ab/cd/efgh ij:kl:mn"})
        EXPECT_FALSE(WallClock::Parse(bad)) << bad;
}

TEST(WallClock, MidnightAndSpansCountWholeDaysOut) {
    const int64_t t = WallClock::FromFields(2026, 12, 25, 15, 59, 30);
    EXPECT_EQ(WallClock::Midnight(t), WallClock::FromFields(2026, 12, 25));
    EXPECT_EQ(WallClock::FormatSpan(30), "00:00:30");
    // Six hours less one second is 21599 s, or 5 h 59 min 59 s.
    EXPECT_EQ(WallClock::FormatSpan(6 * WallClock::Hour - 1), "05:59:59");
    // Whole days are not shown; a negative span shows zero.
    EXPECT_EQ(WallClock::FormatSpan(WallClock::Day + 61), "00:01:01");
    EXPECT_EQ(WallClock::FormatSpan(-5), "00:00:00");
}

TEST(WallClock, ATestCanFreezeAndMoveIt) {
    WallClock::Set(WallClock::FromFields(2026, 1, 1, 10));
    EXPECT_EQ(WallClock::Now(), WallClock::FromFields(2026, 1, 1, 10));
    WallClock::Advance(90);
    EXPECT_EQ(WallClock::Now(), WallClock::FromFields(2026, 1, 1, 10, 1, 30));
    // Passing no value returns to the real clock. Without this the frozen time would carry over
    // into later tests.
    WallClock::Set(std::nullopt);
    EXPECT_GT(WallClock::Now(), WallClock::FromFields(2020, 1, 1));
}
