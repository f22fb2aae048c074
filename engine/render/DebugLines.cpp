/*
 * Breaks boxes and circles into segments that all go through AddLine, where the enabled flag and
 * the capacity are checked. A shape that reaches the limit partway keeps the edges already stored.
 */
#include "engine/render/DebugLines.h"

#include "engine/render/DrawList.h"

#include <cmath>

namespace engine {

void DebugLines::AddLine(Vector2 a, Vector2 b, Color c) {
    if (!enabled)
        return;
    if (static_cast<int>(lines_.size()) >= kCapacity) {
        ++dropped_;
        return;
    }
    lines_.push_back({a, b, PackColor(c)});
}

void DebugLines::AddBox(Vector2 center, Vector2 size, float degrees, Color c) {
    float r = degrees * Deg2Rad;
    // Half extents along the turned axes: size (4, 2) at 90 degrees gives ux = (0, 2) and uy =
    // (-1, 0).
    Vector2 ux = Vector2(std::cos(r), std::sin(r)) * (size.x * 0.5f);
    Vector2 uy = Vector2(-std::sin(r), std::cos(r)) * (size.y * 0.5f);
    Vector2 p[4] = {center - ux - uy, center + ux - uy, center + ux + uy, center - ux + uy};
    for (int i = 0; i < 4; ++i)
        AddLine(p[i], p[(i + 1) % 4], c);
}

void DebugLines::AddCircle(Vector2 center, float radius, Color c, int segments) {
    if (segments < 3)
        segments = 3;
    Vector2 prev = center + Vector2(radius, 0);
    for (int i = 1; i <= segments; ++i) {
        float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        Vector2 p = center + Vector2(std::cos(t), std::sin(t)) * radius;
        AddLine(prev, p, c);
        prev = p;
    }
}

} // namespace engine
