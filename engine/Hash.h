#pragma once
// FNV-1a 64-bit, for the scene state hash that deterministic runs are compared by.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

class Hasher {
public:
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 1099511628211ull;
        }
    }
    void U64(uint64_t v) { Bytes(&v, sizeof v); }
    void I32(int32_t v) { Bytes(&v, sizeof v); }
    void Bool(bool v) { I32(v ? 1 : 0); }
    // Floats are quantised to 1/1000 so the hash does not hinge on the last bit.
    void F32(float v) {
        U64(static_cast<uint64_t>(static_cast<int64_t>(std::llround(v * 1000.0))));
    }
    void Str(std::string_view s) {
        U64(s.size());
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

} // namespace engine
