#pragma once
// Debug outlines in world units (collider shapes, ray casts). Anything may add lines during
// the frame; the render module draws them above everything, a fixed width in screen pixels,
// and forgets them once the frame is drawn. Capacity is fixed: lines past it are dropped and
// counted, never allocated.
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class DebugLines {
public:
    struct Line {
        Vector2 a, b;
        uint32_t color;
    };
    static constexpr int kCapacity = 16384;

    DebugLines() { lines_.reserve(kCapacity); }

    bool enabled = false; // nothing is recorded while off
    float widthPixels = 2.0f;

    void AddLine(Vector2 a, Vector2 b, Color c);
    // Outline of a box of size around centre, turned by degrees.
    void AddBox(Vector2 center, Vector2 size, float degrees, Color c);
    void AddCircle(Vector2 center, float radius, Color c, int segments = 24);

    const std::vector<Line>& lines() const { return lines_; }
    int dropped() const { return dropped_; }
    void Clear() {
        lines_.clear();
        dropped_ = 0;
    }

private:
    std::vector<Line> lines_;
    int dropped_ = 0;
};

} // namespace engine
