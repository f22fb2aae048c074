#pragma once
// A drawable made of vector shapes in its object's local units: polygons, ellipses, rounded
// boxes and line strips, each filled with a solid colour or a linear gradient. Shapes are
// added at build time (allocates); drawing is a copy through the world transform. The
// material colours apply as for sprites.
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"

#include <span>

namespace engine {

class ShapeRenderer : public Renderer {
public:
    ShapeRenderer() { mesh_.Reserve(64, 192); }

    // Each returns *this so a builder can chain. A polygon that cannot be triangulated (self
    // crossing, zero area) throws GameError: shapes are designer data fixed at build time.
    ShapeRenderer& AddPolygon(std::span<const Vector2> points, const Paint& paint);
    ShapeRenderer& AddEllipse(Vector2 center, Vector2 radii, const Paint& paint,
                              int segments = Shapes::kDefaultEllipseSegments);
    ShapeRenderer& AddRoundedBox(Vector2 center, Vector2 size, float radius, const Paint& paint,
                                 int cornerSegments = Shapes::kDefaultCornerSegments);
    ShapeRenderer& AddLineStrip(std::span<const Vector2> points, float width, const Paint& paint,
                                bool closed = false);
    void ClearShapes() { mesh_.Clear(); }

    const ShapeMesh& mesh() const { return mesh_; }
    bool flipX = false;
    // A rectangle (local units) that the shapes fill with opaque colour, declared by whoever
    // built them; empty (w or h 0) for none. Reported as the renderer's opaque cover while
    // the main colour is opaque and the object is not rotated.
    Rect opaqueRect;

    // Render phase: appends the shapes in world units.
    void Draw(DrawList& out) override;
    bool OpaqueCover(Rect& world) const override;

private:
    ShapeMesh mesh_;
};

} // namespace engine
