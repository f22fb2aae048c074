#pragma once
// The component that animates and draws a skeleton on its object: it owns a Skeleton and an
// AnimationState over a shared SkeletonData.
//
//   auto* anim = go->AddComponent<engine::SkeletonAnimation>();
//   anim->Initialize("dummy");                  // assets/skeletons/dummy.json, cached
//   anim->state().SetAnimation(0, "caminata", true);
//   anim->skeleton().flipX = lookingLeft;
//   engine::Vector2 hand = anim->GetBoneWorldPosition("manoDerecha");
//
// Per frame: Update advances the animation state by the scaled frame delta × timeScale (the
// state's callbacks run there); LateUpdate poses the skeleton (onUpdateLocal may then adjust
// bones) and computes the world transforms; Draw appends the slots' shapes in world space
// through the object's transform. Its colour (IColorTarget) is the skeleton's whole colour,
// which fades go through.
#include "engine/Event.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <memory>
#include <string_view>

namespace engine {

class SkeletonAnimation : public Renderer {
public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::shared_ptr<SkeletonData> data) { Initialize(std::move(data)); }

    // Loads assets/skeletons/<name>.json through the cache (the engine's assets folder);
    // throws DataError for a bad file. Replaces any skeleton set before.
    void Initialize(std::string_view skeletonName);
    void Initialize(std::shared_ptr<SkeletonData> data);
    bool valid() const { return skeleton_ != nullptr; }

    // Both throw GameError "SkeletonAnimation has no skeleton" before Initialize.
    Skeleton& skeleton() const;
    AnimationState& state() const;
    SkeletonData& data() const { return skeleton().data(); }

    float timeScale = 1; // multiplies the frame delta for this skeleton

    // Forwarding shortcuts of state().
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop) {
        return state().SetAnimation(track, name, loop);
    }
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0) {
        return state().AddAnimation(track, name, loop, delay);
    }

    // Called each frame while enabled and active: advances the state (callbacks fire here).
    void Update() override;
    // Called each frame after Update: poses the skeleton and computes world transforms.
    void LateUpdate() override;
    // Called in the render phase: appends the slots' triangles; changes nothing.
    void Draw(DrawList& out) override;

    // Poses now (apply, onUpdateLocal, world transforms), for code that needs this frame's
    // pose before LateUpdate.
    void UpdatePose();
    // Raised in UpdatePose after the animations are applied and before world transforms:
    // listeners may set bones' local pose (aiming, manual overrides).
    Event<SkeletonAnimation&> onUpdateLocal;

    // Skeleton space → world space through the object's transform.
    Affine2 SkeletonToWorld() const;
    // World position of a bone's origin as of the last pose. An unknown bone logs an error
    // naming the skeleton and the bone and returns the object's position.
    Vector2 GetBoneWorldPosition(std::string_view bone) const;
    Vector2 BoneWorldPosition(const Bone& bone) const;
    // World direction of the bone's x axis, degrees counter-clockwise (flip included).
    float BoneWorldRotation(const Bone& bone) const;

    Color GetColor() const override;
    void SetColor(Color c) override;

private:
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

} // namespace engine
