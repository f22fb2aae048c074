#include "game/battlefield/BloodRenderer.h"

#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battlefield/UsableAnimation.h"

#include <algorithm>

namespace game {

void BloodRenderer::Awake() {
    // Every animator can sit in the list at once, so returns never reallocate it.
    const int cap = std::max(MaxPoolSize, MinPoolSize);
    animatorPool.reserve(static_cast<size_t>(cap));
    if (!enabled())
        return;
    // All of them now, so that the doubling during a fight only hands out spares.
    spare_.reserve(static_cast<size_t>(cap));
    for (int i = 0; i < cap; ++i) {
        spare_.push_back(MakeAnimator());
        // Asleep until the pool takes it: no hook of the frame walks it meanwhile.
        if (i >= MinPoolSize)
            spare_.back()->SetActive(false);
    }
    std::reverse(spare_.begin(), spare_.end()); // handed out from the back, in making order
    GrowPool(MinPoolSize);
}

engine::GameObject* BloodRenderer::MakeAnimator() {
    engine::GameObject* go = engine().Instantiate(usableAnimator, {}, transform());
    if (!go)
        throw engine::GameError("BloodRenderer: no template \"" + usableAnimator + "\"");
    go->transform()->SetLocalRotation(0);
    if (auto* r = go->GetComponent<engine::SpriteRenderer>())
        r->SetEnabled(false);
    auto* anim = go->GetComponent<UsableAnimation>();
    if (!anim)
        throw engine::GameError("BloodRenderer: template \"" + usableAnimator +
                                "\" has no UsableAnimation");
    anim->SetPool(&animatorPool);
    return go;
}

void BloodRenderer::GrowPool(int n) {
    n = std::min(n, std::max(MaxPoolSize, MinPoolSize));
    for (int i = animatorPoolSize; i < n; ++i) {
        if (!spare_.empty()) {
            spare_.back()->SetActive(true);
            animatorPool.push_back(spare_.back());
            spare_.pop_back();
        } else {
            animatorPool.push_back(MakeAnimator());
        }
    }
    animatorPoolSize = std::max(animatorPoolSize, n);
}

void BloodRenderer::SpawnSpotBlood(float x, float y, int orientation) {
    SpawnSpotBlood(engine::Vector3{x, y, 1}, orientation);
}

void BloodRenderer::SpawnSpotBlood(engine::Vector3 position, int orientation) {
    if (!enabled())
        return;
    if (animatorPool.empty()) {
        GrowPool(std::max(animatorPoolSize * 2, std::max(MinPoolSize, 1)));
        return;
    }
    engine::GameObject* go = animatorPool.front();
    animatorPool.erase(animatorPool.begin());
    auto* anim = go->GetComponent<UsableAnimation>();
    go->transform()->SetPosition(position);
    anim->InvokeForceFree();
    anim->Set(spotBlood);
    const float s = anim->Scale;
    go->transform()->SetLocalScale({orientation < 0 ? -s : s, s, 1});
    go->transform()->SetLocalRotation(go->transform()->localRotation() +
                                      engine().random().Range(0.0f, 360.0f));
    anim->Play(0);
}

} // namespace game
