#pragma once
// The one seeded random source of a run (game logic never seeds from the clock).
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // [0, 1)
    float value() { return (NextU32() >> 8) * (1.0f / 16777216.0f); }
    // Inclusive float range, as the engine's Range(float, float).
    float Range(float lo, float hi) { return lo + (hi - lo) * value(); }
    // Integer range with exclusive upper bound; returns lo when hi <= lo.
    int Range(int lo, int hiExclusive);

private:
    uint64_t s_[2];
};

} // namespace engine
