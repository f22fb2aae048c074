#pragma once
// Base of every component that draws in world space: sprites, vector shapes, skeletons,
// particle systems. In the render phase the render module asks each active, enabled renderer
// to append its triangles (world units) to the frame's draw list.
#include "engine/ColorTarget.h"
#include "engine/Object.h"
#include "engine/render/DrawList.h"

namespace engine {

class Renderer : public Component, public IColorTarget {
public:
    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;

    // Called once per rendered frame, in the render phase; appends geometry, changes nothing.
    virtual void Draw(DrawList& out) = 0;
    // A world rectangle this renderer's drawing covers with opaque colour this frame (the
    // render module leaves what lies under it undrawn). False when there is none.
    virtual bool OpaqueCover(Rect&) const { return false; }

    // Material: the main colour multiplies the drawing; the tint is added on top (flashes).
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    Color color = Color::white();
    Color tint = Color::clear();
};

} // namespace engine
