#pragma once
// The wall clock as game logic may read it: local civil time (the device's calendar and time
// zone applied, no zone kept) in whole seconds since 1970-01-01 00:00, so dates compare and
// subtract as plain integers. Runs stay deterministic because nothing in a run reads it; the
// menus' day and hour gates do, and tests set it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
public:
    static constexpr int64_t Minute = 60;
    static constexpr int64_t Hour = 60 * Minute;
    static constexpr int64_t Day = 24 * Hour;

    // Now, from the system clock, or the time a test set.
    static int64_t Now();
    // Freezes Now() at t; nullopt gives the system clock back.
    static void Set(std::optional<int64_t> t);
    // Moves a frozen clock on (no effect on the system clock).
    static void Advance(int64_t seconds);

    static int64_t FromFields(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    // Midnight that starts t's day.
    static int64_t Midnight(int64_t t);
    // "MM/dd/yyyy HH:mm:ss", the stored form of a date and time.
    static std::string Format(int64_t t);
    // The stored form back; nullopt unless the text is exactly that form with real values.
    static std::optional<int64_t> Parse(std::string_view text);
    // "HH:MM:SS" of a time span's hours, minutes and seconds (whole days are not shown).
    static std::string FormatSpan(int64_t seconds);
};

} // namespace engine
