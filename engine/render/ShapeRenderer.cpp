/*
 * Collects shapes in one mesh in the object's local space, then copies that mesh into the frame's
 * draw list. The add methods hand their outlines to the Shapes builders, which only append. Draw
 * and OpaqueCover read the transform, flip and colour afresh on each call, so those can change
 * without a rebuild.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/Error.h"
#include "engine/render/Material.h"
#include "engine/render/WorldAffine.h"

#include <algorithm>
#include <cmath>

namespace engine {

ShapeRenderer& ShapeRenderer::AddPolygon(std::span<const Vector2> points, const Paint& paint) {
    // A failed fill leaves the mesh as it was, so shapes added earlier survive the throw.
    if (!Shapes::FillPolygon(mesh_, points, paint)) {
        const char* name = gameObject() ? gameObject()->name().c_str() : "?";
        throw GameError(std::string("ShapeRenderer on '") + name +
                        "': polygon cannot be triangulated");
    }
    return *this;
}

ShapeRenderer& ShapeRenderer::AddEllipse(Vector2 center, Vector2 radii, const Paint& paint,
                                         int segments) {
    Shapes::FillEllipse(mesh_, center, radii, paint, segments);
    return *this;
}

ShapeRenderer& ShapeRenderer::AddRoundedBox(Vector2 center, Vector2 size, float radius,
                                            const Paint& paint, int cornerSegments) {
    Shapes::FillRoundedBox(mesh_, center, size, radius, paint, cornerSegments);
    return *this;
}

ShapeRenderer& ShapeRenderer::AddLineStrip(std::span<const Vector2> points, float width,
                                           const Paint& paint, bool closed) {
    Shapes::StrokePolyline(mesh_, points, width, closed, paint);
    return *this;
}

void ShapeRenderer::Draw(DrawList& out) {
    Affine2 xf = WorldAffine(*transform());
    // The mirror stands on the right, so it acts on local points before the object's own
    // placement.
    if (flipX)
        xf = xf * Affine2::TRS({}, 0, {-1, 1});
    Shapes::AppendMesh(out, mesh_, xf, color, TintAdd(tint));
}

bool ShapeRenderer::OpaqueCover(Rect& world) const {
    if (opaqueRect.w <= 0 || opaqueRect.h <= 0 || color.a < 1)
        return false;
    const Affine2 xf = WorldAffine(*transform());
    // Only an axis-aligned rectangle can be reported exactly, so a rotated or sheared object gives
    // no cover.
    if (xf.b != 0 || xf.c != 0)
        return false;
    // A flip in x mirrors the rectangle about the object's origin.
    const float sx = flipX ? -xf.a : xf.a;
    // A negative scale swaps the ends: with sx -2, x 1, w 3 and tx 10, xa is 8 and xb is 2, giving
    // a left edge of 2 and a width of 6.
    const float xa = sx * opaqueRect.x + xf.tx, xb = sx * (opaqueRect.x + opaqueRect.w) + xf.tx;
    const float ya = xf.d * opaqueRect.y + xf.ty, yb = xf.d * (opaqueRect.y + opaqueRect.h) + xf.ty;
    world = {std::min(xa, xb), std::min(ya, yb), std::fabs(xb - xa), std::fabs(yb - ya)};
    return true;
}

} // namespace engine
