#pragma once
// A pooled fader (ColorSwapperPool hands it out): lowers the alpha of a skeleton, a UI image, a
// renderer's main colour or a sprite by amountPerSwap every updateTime seconds of scene time,
// and when the alpha is 0.01 or less finishes its caller's job (a faded zombie is recycled, a
// faded image hidden, a faded pickup returned) and goes back to its pool with its fields
// cleared. Main thread only.
#include "engine/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class SkeletonAnimation;
namespace ui {
class Image;
}
} // namespace engine

namespace game {

class ColorSwapperPool;

class SkeletonColorSwapper : public engine::Component {
public:
    // --- targets (any may be set) ---
    engine::SkeletonAnimation* skeleton = nullptr;
    engine::ui::Image* imgBackup = nullptr;
    engine::Renderer* rend = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;

    // --- state ---
    engine::Color savedColor = engine::Color::white();
    float amountPerSwap = 0;
    float updateTime = 0;
    bool fadding = false;
    // Finish the caller's job at the end (recycle the zombie, return the pickup).
    bool autoFree = false;
    // Hide the image at the end (and give it back its white).
    bool turnOffAndReset = false;
    float lastColorUpdate = 0;
    float actualtime = 0;
    // Kept for the designer data; not read.
    engine::Color Alpha0{1, 1, 1, 0};

    // The pool the fader goes back to when it finishes; set by the pool.
    ColorSwapperPool* owner = nullptr;

    // Start a fade: the target, amount per step, seconds between steps and the end flag; the
    // starting colour is the target's current one. A null target does nothing.
    void FadeSkeleton(engine::SkeletonAnimation* target, float time, float amount,
                      bool autoFreeAfter);
    void FadeImage(engine::ui::Image* image, float time, float amount, bool turnAndReset);
    void FadeRend(engine::Renderer* renderer, float time, float amount, bool autoFreeAfter);
    // Same as FadeRend: it lowers the alpha too.
    void FadeInRend(engine::Renderer* renderer, float time, float amount, bool autoFreeAfter);
    void FadeInSpriteRenderer(engine::SpriteRenderer* sprite, float time, float amount);

    // Stops the fade where it is, without finishing the job, and goes back to the pool.
    void Abandon();
    // True while the fader works on target (any of its four).
    bool Targets(const void* target) const;

    // Called once per frame: one step when updateTime has passed.
    void Update() override;

private:
    void Begin(float time, float amount);
    void Step();
    void Finish();
    void Clear();
};

} // namespace game
