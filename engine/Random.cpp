/*
 * Expands one seed into two state words and steps them with integer arithmetic, so equal seeds and
 * equal call orders give equal sequences.
 */
#include "engine/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    // Successive SplitMix outputs differ, so both words cannot be zero, a state NextU32 could not
    // leave.
    s_[0] = SplitMix(x);
    s_[1] = SplitMix(x);
}

uint32_t Random::NextU32() {
    // xoroshiro128+
    uint64_t s0 = s_[0], s1 = s_[1];
    uint64_t r = s0 + s1;
    s1 ^= s0;
    s_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
    s_[1] = Rotl(s1, 37);
    // The high half is returned because the low bits of this sum are the weakest.
    return static_cast<uint32_t>(r >> 32);
}

int Random::Range(int lo, int hiExclusive) {
    // An empty range draws nothing, leaving the sequence where it was.
    if (hiExclusive <= lo)
        return lo;
    uint32_t span = static_cast<uint32_t>(hiExclusive - lo);
    return lo + static_cast<int>(NextU32() % span);
}

} // namespace engine
