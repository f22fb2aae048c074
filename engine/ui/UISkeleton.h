#pragma once
// A skeleton drawn inside a UI rectangle (a figure on a popup card), in the canvas's drawing
// order. The skeleton's own component stays disabled, so it is never drawn in the world; this
// widget poses it after each frame's updates and draws it with its feet at the rectangle's
// bottom centre, skeletonHeight units filling the rectangle's height.
#include "engine/ui/Graphic.h"

namespace engine {
class SkeletonAnimation;
}

namespace engine::ui {

class UISkeleton : public Graphic {
public:
    SkeletonAnimation* target = nullptr;
    float skeletonHeight = 2.0f;

    UISkeleton() { raycastTarget = false; }
    // Poses the target (its animations as they stand; it is not advanced here).
    void LateUpdate() override;
    void Draw(Painter& painter, const DrawState& state) override;
};

} // namespace engine::ui
