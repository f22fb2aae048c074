/*
 * Caches a bone's index, then copies the posed point and rotation of that bone to its own
 * transform.
 */
#include "game/weapons/BoneFollower.h"

#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

void BoneFollower::Start() {
    if (skeleton && skeleton->valid())
        bone_ = skeleton->skeleton().FindBoneIndex(boneName);
    Follow();
}

void BoneFollower::LateUpdate() {
    Follow();
}

void BoneFollower::Follow() {
    if (!skeleton || !skeleton->valid())
        return;
    // The lookup is retried on each call until the bone is found; the index is then kept, so a
    // later change of boneName has no effect here.
    if (bone_ < 0) {
        bone_ = skeleton->skeleton().FindBoneIndex(boneName);
        if (bone_ < 0)
            return;
    }
    const engine::Bone& b = skeleton->skeleton().bones[static_cast<size_t>(bone_)];
    const engine::Vector2 p = skeleton->SkeletonToWorld().Apply(b.LocalToWorld(offset));
    const engine::Vector3 now = transform()->position();
    // Only a changed value is written, and z stays the object's own.
    if (now.x != p.x || now.y != p.y)
        transform()->SetPosition({p.x, p.y, now.z});
    const float rot = skeleton->BoneWorldRotation(b);
    if (transform()->rotation() != rot)
        transform()->SetRotation(rot);
}

} // namespace game
