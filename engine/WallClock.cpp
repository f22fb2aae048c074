/*
 * Converts between calendar fields and a plain count of seconds, and supplies the current time in
 * that form. Now() reads the system's local time unless Set() has stored a fixed value, which
 * Advance() can then move. Formatting and parsing go through the same pair of day conversions,
 * which use integer arithmetic alone and no time zone.
 */
#include "engine/WallClock.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

// Function-local storage shared by Now(), Set() and Advance(); an empty optional means the system
// clock is in use.
std::optional<int64_t>& Frozen() {
    static std::optional<int64_t> t;
    return t;
}

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Counts years from March, so the leap day falls at the end: January and February belong to
    // the year before. 1970-01-01 becomes year 1969, giving era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 is day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which is
// January 1, and the final (m <= 2) lifts the year from 1969 to 1970.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Rounds down where C++ division rounds toward zero, so times before 1970 land in the right day:
// -1 / 86400 gives -1, not 0. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Does no bounds check: at + n must lie within s, which Parse ensures by testing the length first.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

} // namespace

int64_t WallClock::Now() {
    if (Frozen())
        return *Frozen();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec);
}

void WallClock::Set(std::optional<int64_t> t) {
    Frozen() = t;
}

void WallClock::Advance(int64_t seconds) {
    if (Frozen())
        *Frozen() += seconds;
}

int64_t WallClock::FromFields(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, month, day) * Day + hour * Hour + minute * Minute + second;
}

int64_t WallClock::Midnight(int64_t t) {
    return FloorDiv(t, Day) * Day;
}

std::string WallClock::Format(int64_t t) {
    int y = 0, m = 0, d = 0;
    const int64_t days = FloorDiv(t, Day);
    CivilFromDays(days, y, m, d);
    // In 0..86399 even for negative t, thanks to the floor: t = -1 prints as 12/31/1969 23:59:59.
    const int64_t s = t - days * Day;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", m, d, y,
                  static_cast<int>(s / Hour), static_cast<int>(s % Hour / Minute),
                  static_cast<int>(s % Minute));
    return buf;
}

std::optional<int64_t> WallClock::Parse(std::string_view s) {
    // MM/dd/yyyy HH:mm:ss
    if (s.size() != 19 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':')
        return std::nullopt;
    int mo, d, y, h, mi, sec;
    if (!Digits(s, 0, 2, mo) || !Digits(s, 3, 2, d) || !Digits(s, 6, 4, y) ||
        !Digits(s, 11, 2, h) || !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, sec))
        return std::nullopt;
    // The month is checked before it indexes monthDays. Only digits were accepted, so no field can
    // be negative.
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || sec > 59 || y < 1970)
        return std::nullopt;
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > monthDays[mo - 1] + (mo == 2 && leap))
        return std::nullopt;
    return FromFields(y, mo, d, h, mi, sec);
}

// Negative spans show as zero, and 90061 seconds (one day, one hour, one minute, one second) shows
// as 01:01:01.
std::string WallClock::FormatSpan(int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(seconds % Day / Hour),
                  static_cast<int>(seconds % Hour / Minute), static_cast<int>(seconds % Minute));
    return buf;
}

} // namespace engine
