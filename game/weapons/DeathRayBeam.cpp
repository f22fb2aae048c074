/*
 * Drives the beam's alpha and local y scale from one clock, t_, which SetFadding sets back to zero
 * and Update advances until the fade ends.
 */
#include "game/weapons/DeathRayBeam.h"

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

namespace game {

void DeathRayBeam::Awake() {
    renderer_ = GetComponent<engine::Renderer>();
    if (renderer_ && !fadding_)
        renderer_->color.a = 0;
}

void DeathRayBeam::SetFadding(bool fadding) {
    fadding_ = fadding;
    t_ = 0;
    if (renderer_)
        renderer_->color.a = fadding ? 1.0f : 0.0f;
}

void DeathRayBeam::Update() {
    if (!fadding_ || !renderer_)
        return;
    t_ += engine().time().deltaTime;
    // With fadeSeconds 0.35 and t_ 0.175, k is 0.5, so alpha is 0.75 and the y scale 0.7.
    const float k = fadeSeconds > 0 ? t_ / fadeSeconds : 1.0f;
    renderer_->color.a = engine::Mathf::Clamp01(1.0f - k * k);
    // The beam thins as it fades.
    const engine::Vector3 s = transform()->localScale();
    transform()->SetLocalScale({s.x, engine::Mathf::Clamp01(1.0f - 0.6f * k), s.z});
    if (k >= 1)
        fadding_ = false;
}

} // namespace game
