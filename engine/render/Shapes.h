#pragma once
// Vector shape tessellation: polygons (convex or concave, by ear clipping), ellipses, rounded
// boxes and line strips with width, filled with a solid colour or a linear gradient given per
// vertex. Shapes are built into a ShapeMesh (local space), usually once at load; AppendMesh
// then places a mesh into the frame's DrawList through an affine transform with a colour
// multiplier and an additive tint. Meshes keep their capacity, so rebuilding one each frame
// does not allocate once it has grown to its size.
#include "engine/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // The linear part only (directions, offsets).
    constexpr Vector2 ApplyVector(Vector2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    // this ∘ o: applies o first.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // Translate · rotate (degrees, counter-clockwise) · scale.
    static Affine2 TRS(Vector2 t, float rotationDeg, Vector2 s);
    static constexpr Affine2 Identity() { return {}; }
};

struct LinearGradient {
    Vector2 from, to; // colour c0 at `from`, c1 at `to`, clamped beyond them
    Color c0, c1;
    Color At(Vector2 p) const;
};

// What fills or strokes a shape. Gradient coordinates are in the shape's own space (before the
// transform given to the builder).
struct Paint {
    Color color = Color::white();
    bool gradient = false;
    LinearGradient linear{};

    static Paint Solid(Color c) { return Paint{c, false, {}}; }
    static Paint Linear(Vector2 from, Vector2 to, Color c0, Color c1) {
        return Paint{c0, true, {from, to, c0, c1}};
    }
    Color At(Vector2 p) const { return gradient ? linear.At(p) : color; }
};

struct ShapeMesh {
    std::vector<Vector2> positions;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;

    void Clear() {
        positions.clear();
        colors.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    uint32_t VertexCount() const { return static_cast<uint32_t>(positions.size()); }
    void Reserve(size_t vertices, size_t indexCount) {
        positions.reserve(vertices);
        colors.reserve(vertices);
        indices.reserve(indexCount);
    }

    // Working storage of the builders (ear clipping, outlines); kept to avoid reallocating.
    std::vector<uint32_t> scratchIndices;
    std::vector<Vector2> scratchPoints;
};

namespace Shapes {

constexpr int kDefaultEllipseSegments = 28;
constexpr int kDefaultCornerSegments = 5;

// Signed area (positive for counter-clockwise).
float SignedArea(std::span<const Vector2> pts);
// True when no two non-adjacent edges touch or cross and the area is not zero.
bool IsSimplePolygon(std::span<const Vector2> pts);
// Ear clipping of a simple polygon in either winding. Appends triangles (vertex numbers
// offset by `base`) to `out`; `scratch` is working storage. False when the polygon is
// degenerate or not simple (no ear can be cut); `out` is then left as it was.
bool Triangulate(std::span<const Vector2> pts, uint32_t base, std::vector<uint32_t>& out,
                 std::vector<uint32_t>& scratch);

// Outline points (counter-clockwise) of an ellipse or a rounded box, appended to `out`.
void EllipsePoints(std::vector<Vector2>& out, Vector2 center, Vector2 radii, int segments);
void RoundedBoxPoints(std::vector<Vector2>& out, Vector2 center, Vector2 size, float radius,
                      int cornerSegments);

// Builders: append to `mesh`, points mapped through `xf` (the paint is evaluated before it).
// FillPolygon returns false (and adds nothing) for a polygon it cannot triangulate.
bool FillPolygon(ShapeMesh& mesh, std::span<const Vector2> pts, const Paint& paint,
                 const Affine2& xf = {});
// A fan from the first point; only for convex outlines (faster than FillPolygon).
void FillConvex(ShapeMesh& mesh, std::span<const Vector2> pts, const Paint& paint,
                const Affine2& xf = {});
void FillEllipse(ShapeMesh& mesh, Vector2 center, Vector2 radii, const Paint& paint,
                 int segments = kDefaultEllipseSegments, const Affine2& xf = {});
void FillRoundedBox(ShapeMesh& mesh, Vector2 center, Vector2 size, float radius, const Paint& paint,
                    int cornerSegments = kDefaultCornerSegments, const Affine2& xf = {});
// A strip of the given width centred on the line, mitred at joins (bevelled past a 4:1
// miter); an open strip has square-cut ends at its first and last points.
void StrokePolyline(ShapeMesh& mesh, std::span<const Vector2> pts, float width, bool closed,
                    const Paint& paint, const Affine2& xf = {});

// Appends the mesh to the draw list's open command (opens a Default one if there is none):
// positions through `xf`, colours × multiply + add.
void AppendMesh(DrawList& out, const ShapeMesh& mesh, const Affine2& xf,
                Color multiply = Color::white(), Color add = Color::clear());

} // namespace Shapes
} // namespace engine
