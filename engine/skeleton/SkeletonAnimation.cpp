/*
 * Drives one skeleton from the engine's per-frame calls. Initialize builds an AnimationState and a
 * Skeleton over the same data; Update then moves the state's time on, LateUpdate turns it into a
 * pose, and Draw reads that pose. Before Initialize these per-frame calls do nothing, while the
 * skeleton() and state() accessors throw. Bone queries answer from the last UpdatePose, so they
 * lag behind the state until it runs.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/WorldAffine.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonDraw.h"

#include <cmath>
#include <string>

namespace engine {

void SkeletonAnimation::Initialize(std::string_view skeletonName) {
    const std::string rel = "skeletons/" + std::string(skeletonName) + ".json";
    Initialize(SkeletonCache::Get(engine().AssetPath(rel)));
}

void SkeletonAnimation::Initialize(std::shared_ptr<SkeletonData> data) {
    // Passed without a move, since the next line still needs data; a move here could leave the
    // skeleton a null pointer.
    state_ = std::make_unique<AnimationState>(data);
    skeleton_ = std::make_unique<Skeleton>(std::move(data));
}

Skeleton& SkeletonAnimation::skeleton() const {
    if (!skeleton_)
        throw GameError("SkeletonAnimation has no skeleton");
    return *skeleton_;
}

AnimationState& SkeletonAnimation::state() const {
    if (!state_)
        throw GameError("SkeletonAnimation has no skeleton");
    return *state_;
}

void SkeletonAnimation::Update() {
    if (!state_)
        return;
    state_->Update(engine().time().deltaTime * timeScale);
}

void SkeletonAnimation::LateUpdate() {
    UpdatePose();
}

void SkeletonAnimation::UpdatePose() {
    if (!skeleton_)
        return;
    state_->Apply(*skeleton_);
    if (!onUpdateLocal.Empty())
        onUpdateLocal.Raise(*this);
    // Last, because world transforms are derived from the local pose that Apply and the listeners
    // have just written.
    skeleton_->UpdateWorldTransform();
}

Affine2 SkeletonAnimation::SkeletonToWorld() const {
    return WorldAffine(*transform());
}

void SkeletonAnimation::Draw(DrawList& out) {
    if (!skeleton_)
        return;
    out.Begin(sortingLayer, sortingOrder);
    // The tint brightens; it does not make transparent parts visible.
    DrawSkeleton(out, *skeleton_, SkeletonToWorld(), color, TintAdd(tint));
}

Vector2 SkeletonAnimation::BoneWorldPosition(const Bone& bone) const {
    return SkeletonToWorld().Apply(bone.WorldPosition());
}

float SkeletonAnimation::BoneWorldRotation(const Bone& bone) const {
    // Transforms (1, 0) as a vector, so translation has no part in it; a direction of (0, 1) gives
    // atan2(1, 0), or 90 degrees.
    const Vector2 d = (SkeletonToWorld() * bone.world).ApplyVector({1, 0});
    return std::atan2(d.y, d.x) * Rad2Deg;
}

Vector2 SkeletonAnimation::GetBoneWorldPosition(std::string_view name) const {
    const Vector3 p = transform()->position();
    if (!skeleton_)
        return {p.x, p.y};
    if (const Bone* b = skeleton_->FindBone(name))
        return BoneWorldPosition(*b);
    Log::Error("skeleton '%s': unknown bone '%.*s'", skeleton_->data().name.c_str(),
               static_cast<int>(name.size()), name.data());
    return {p.x, p.y};
}

Color SkeletonAnimation::GetColor() const {
    return skeleton_ ? skeleton_->color : color;
}

void SkeletonAnimation::SetColor(Color c) {
    if (skeleton_)
        skeleton_->color = c;
}

} // namespace engine
