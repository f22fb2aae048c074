#pragma once
// The scene's pool of faders (SkeletonColorSwapper). Entry 0 of SkeletonPool is the template
// and is never handed out; the pool appends poolCount copies of it when it starts and whenever
// fewer than 2 entries are left. Each fade request takes one fader and starts it stepping once
// a frame (its interval is the current frame time). Main thread only.
#include "engine/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <vector>

namespace engine {
class SkeletonAnimation;
namespace ui {
class Image;
}
} // namespace engine

namespace game {

class SkeletonColorSwapper;
struct ColorSwapSettings;

class ColorSwapperPool : public engine::Component {
public:
    // The scene's pool: set when it awakes, cleared when it is destroyed.
    static inline ColorSwapperPool* instance = nullptr;
    static ColorSwapperPool* Get() { return instance; }

    // --- designer values ---
    // The fader objects ready to hand out; entry 0 is the template (made at Awake when the
    // scene placed none).
    std::vector<engine::GameObject*> SkeletonPool;
    int poolCount = 5;
    float amountOfFade = 0.2f;
    // Alpha removed per step by DoAFade(skeleton), and by the renderer and sprite fades.
    float skeletonFadeStep = 0.1f;
    float rendererFadeStep = 0.06f;
    // Kept for the designer data; not read.
    SkeletonColorSwapper* sSwaper = nullptr;
    engine::ui::Image* img = nullptr;

    void Apply(const ColorSwapSettings& s);

    // A fader from the pool (entry 1), refilling first when fewer than 2 are left.
    SkeletonColorSwapper* GetOne();
    // A finished fader goes back to the end of the pool (once).
    void Return(engine::GameObject* fader);

    // Fades a zombie's skeleton by skeletonFadeStep per step, then recycles the zombie.
    void DoAFade(engine::SkeletonAnimation* skeleton);
    // Fades an image by amount per step, then gives it back its white and hides it.
    void DoAFade(engine::ui::Image* image, float amount);
    // Fades a renderer's main colour by rendererFadeStep per step (amount is not used); then,
    // when Free, returns the pickup on its object to its pool.
    void DoAFade(engine::Renderer* rend, float amount, bool Free);
    void DoASpriteRendererFade(engine::SpriteRenderer* rend, float amount);
    // Abandons every fade working on target (a zombie going back to its pool must not be
    // faded or freed again by a fader still holding it).
    void StopFades(const void* target);

    // Faders handed out and not yet back.
    int busyCount() const { return static_cast<int>(busy_.size()); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refill();
    SkeletonColorSwapper* Take();
    std::vector<SkeletonColorSwapper*> busy_;
};

} // namespace game
