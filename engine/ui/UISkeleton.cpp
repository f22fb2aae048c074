/*
 * Poses the target skeleton, then maps it into the widget's rectangle and draws it with the
 * widget's tint and the canvas fade.
 */
#include "engine/ui/UISkeleton.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDraw.h"
#include "engine/ui/Painter.h"

namespace engine::ui {

void UISkeleton::LateUpdate() {
    if (target && target->valid())
        target->UpdatePose();
}

void UISkeleton::Draw(Painter& painter, const DrawState& state) {
    // A zero height would divide by zero in the scale below.
    if (!target || !target->valid() || !painter.output() || skeletonHeight <= 0)
        return;
    // Skeleton units (y up) → the rectangle's canvas units (y down), feet at the bottom centre.
    const float s = state.rect.h / skeletonHeight;
    Affine2 local;
    local.a = s;
    // With a rectangle 200 high and skeletonHeight 2, s is 100, so y = 2 lands on the top edge.
    local.d = -s;
    local.tx = state.rect.x + state.rect.w * 0.5f;
    local.ty = state.rect.y + state.rect.h;
    painter.OpenCommand(-1);
    Color multiply = color * stateTint;
    multiply.a *= state.alpha;
    DrawSkeleton(*painter.output(), target->skeleton(),
                 painter.PostTransform() * state.matrix * local, multiply);
}

} // namespace engine::ui
