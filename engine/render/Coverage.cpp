/*
 * Measures how many target pixels a draw command's triangles cover. Each triangle is mapped to the
 * target, cut by the four sides of the clip rectangle in turn, and its remaining area added to the
 * sum.
 */
#include "engine/render/Coverage.h"

#include <cmath>

namespace engine {

namespace {

// Sutherland–Hodgman against one half-plane: keeps the points where side(p) >= 0.
template <class Side> int ClipAgainst(const Vector2* in, int n, Vector2* out, Side side) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 p = in[i], q = in[(i + 1) % n];
        const float sp = side(p), sq = side(q);
        if (sp >= 0)
            out[m++] = p;
        if ((sp >= 0) != (sq >= 0)) {
            // The signs differ, so the divisor is not zero. Distances 2 and -6 give t = 0.25, a
            // quarter of the way to q.
            const float t = sp / (sp - sq);
            out[m++] = p + (q - p) * t;
        }
    }
    return m;
}

} // namespace

double ClippedTriangleArea(Vector2 a, Vector2 b, Vector2 c, PixelRect clip) {
    // A triangle clipped by four half-planes has at most seven corners.
    Vector2 p0[8] = {a, b, c}, p1[8];
    const float x0 = static_cast<float>(clip.x), x1 = static_cast<float>(clip.x + clip.w);
    const float y0 = static_cast<float>(clip.y), y1 = static_cast<float>(clip.y + clip.h);
    int n = 3;
    // The passes swap buffers; after four of them the result is back in p0.
    n = ClipAgainst(p0, n, p1, [x0](Vector2 p) { return p.x - x0; });
    n = ClipAgainst(p1, n, p0, [x1](Vector2 p) { return x1 - p.x; });
    n = ClipAgainst(p0, n, p1, [y0](Vector2 p) { return p.y - y0; });
    n = ClipAgainst(p1, n, p0, [y1](Vector2 p) { return y1 - p.y; });
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 p = p0[i], q = p0[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    // The sum's sign depends on winding, which a mirroring map flips, so only its size counts.
    return std::fabs(twice) * 0.5;
}

double CoveredArea(const DrawList& list, const DrawCmd& cmd, const AxisMap& map, PixelRect clip) {
    double area = 0;
    // Adding 2 to i avoids unsigned wraparound when indexCount is 0, and leftover indices are
    // ignored.
    for (uint32_t i = 0; i + 2 < cmd.indexCount; i += 3) {
        const uint32_t* t = list.indices.data() + cmd.firstIndex + i;
        auto at = [&](uint32_t k) {
            const Vertex& v = list.vertices[k];
            return map.Apply({v.x, v.y});
        };
        area += ClippedTriangleArea(at(t[0]), at(t[1]), at(t[2]), clip);
    }
    return area;
}

} // namespace engine
