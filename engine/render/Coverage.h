#pragma once
// How much a frame fills: the target pixels its triangles cover inside the drawn rectangle,
// every triangle counted in full, so overlaps add up. A backend that blends every triangle (the
// SDL renderer does) pays per covered pixel, so this is a machine-independent stand-in for a
// frame's fill cost.
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// screen = a·v + b per axis.
struct AxisMap {
    float ax = 1, bx = 0, ay = 1, by = 0;
    Vector2 Apply(Vector2 v) const { return {ax * v.x + bx, ay * v.y + by}; }
};

// Area of triangle abc (target pixels) inside clip.
double ClippedTriangleArea(Vector2 a, Vector2 b, Vector2 c, PixelRect clip);
// Covered area of one command of a list whose vertices map onto the target through map.
double CoveredArea(const DrawList& list, const DrawCmd& cmd, const AxisMap& map, PixelRect clip);

struct FrameCoverage {
    double byLayer[static_cast<int>(SortingLayer::Count)] = {};
    double total = 0;
    double opaque = 0; // of total, drawn without blending
    double Blended() const { return total - opaque; }
    double BlendedScreens() const { return drawnArea > 0 ? Blended() / drawnArea : 0; }
    double drawnArea = 0; // pixels of the drawn rectangle: one "screen"
    double Screens() const { return drawnArea > 0 ? total / drawnArea : 0; }
    double LayerScreens(SortingLayer l) const {
        return drawnArea > 0 ? byLayer[static_cast<int>(l)] / drawnArea : 0;
    }
};

} // namespace engine
