/*
 * Walks the slots in draw order and appends the visible attachment meshes, tinted and placed by
 * their bone's world matrix, so the bone matrices must be up to date before the call.
 */
#include "engine/skeleton/SkeletonDraw.h"

namespace engine {

void DrawSkeleton(DrawList& out, const Skeleton& skeleton, const Affine2& toWorld, Color multiply,
                  Color add) {
    const Color whole = multiply * skeleton.color;
    // Zero alpha here would hide the slots anyway.
    if (whole.a <= 0)
        return;
    for (int slotIndex : skeleton.drawOrder) {
        const Slot& slot = skeleton.slots[static_cast<size_t>(slotIndex)];
        if (!slot.attachment)
            continue;
        const Color c = whole * slot.color;
        if (c.a <= 0)
            continue;
        const Affine2 xf = toWorld * skeleton.bones[static_cast<size_t>(slot.bone)].world;
        Shapes::AppendMesh(out, slot.attachment->mesh, xf, c, add);
    }
}

} // namespace engine
