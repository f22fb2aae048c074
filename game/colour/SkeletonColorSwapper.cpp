/*
 * Lowers a target's alpha step by step, then hands the fader back. A Fade call stores the target
 * and its present colour and ends in Begin, which sets the pace and turns fadding on. Update then
 * runs Step until the alpha is spent, and Step calls Finish. Finish and Abandon both clear the
 * fields and return to the pool, but only Finish does the job asked for at the end.
 */
#include "game/colour/SkeletonColorSwapper.h"

#include "engine/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "game/colour/ColorSwapperPool.h"
#include "game/shared/IFadeFreed.h"

namespace game {

void SkeletonColorSwapper::Begin(float time, float amount) {
    amountPerSwap = amount;
    updateTime = time;
    fadding = true;
}

void SkeletonColorSwapper::FadeSkeleton(engine::SkeletonAnimation* target, float time, float amount,
                                        bool autoFreeAfter) {
    // Leaves before Begin, so fadding stays false; the pool reads that as idle and takes the fader
    // straight back.
    if (!target)
        return;
    skeleton = target;
    autoFree = autoFreeAfter;
    savedColor = target->GetColor();
    Begin(time, amount);
}

void SkeletonColorSwapper::FadeImage(engine::ui::Image* image, float time, float amount,
                                     bool turnAndReset) {
    if (!image)
        return;
    imgBackup = image;
    turnOffAndReset = turnAndReset;
    savedColor = image->color;
    Begin(time, amount);
}

void SkeletonColorSwapper::FadeRend(engine::Renderer* renderer, float time, float amount,
                                    bool autoFreeAfter) {
    if (!renderer)
        return;
    rend = renderer;
    autoFree = autoFreeAfter;
    savedColor = renderer->color;
    Begin(time, amount);
}

void SkeletonColorSwapper::FadeInRend(engine::Renderer* renderer, float time, float amount,
                                      bool autoFreeAfter) {
    FadeRend(renderer, time, amount, autoFreeAfter);
}

void SkeletonColorSwapper::FadeInSpriteRenderer(engine::SpriteRenderer* sprite, float time,
                                                float amount) {
    if (!sprite)
        return;
    // No end flag is set here, so finishing a sprite fade only returns the fader.
    spriteRenderer = sprite;
    savedColor = sprite->color;
    Begin(time, amount);
}

bool SkeletonColorSwapper::Targets(const void* target) const {
    return target && (target == skeleton || target == imgBackup || target == rend ||
                      target == spriteRenderer);
}

void SkeletonColorSwapper::Update() {
    if (!fadding)
        return;
    actualtime = static_cast<float>(engine().time().timeSinceLevelLoad);
    // A fade asked with the frame time steps once a frame: a frame's worth of scene time
    // counts as enough, rounding included (a strict comparison would skip frames).
    if (actualtime - lastColorUpdate + 1e-4f >= updateTime) {
        lastColorUpdate = actualtime;
        Step();
    }
}

void SkeletonColorSwapper::Step() {
    // Counts down from savedColor, not from the target, so a colour given to the target during the
    // fade is overwritten.
    savedColor.a -= amountPerSwap;
    if (skeleton)
        skeleton->SetColor(savedColor);
    if (imgBackup)
        imgBackup->color = savedColor;
    if (rend)
        rend->color = savedColor;
    if (spriteRenderer)
        spriteRenderer->color = savedColor;
    // With steps of 0.06 from 1, the 16th leaves 0.04 and the fade goes on; the 17th gives -0.02
    // and ends it.
    if (savedColor.a <= 0.01f) {
        fadding = false;
        Finish();
    }
}

void SkeletonColorSwapper::Finish() {
    IFadeFreed* zombie = nullptr;
    IFadeFreed* pickup = nullptr;
    engine::GameObject* hide = nullptr;
    // The end jobs are looked up into locals first, because Clear wipes the targets and flags they
    // depend on.
    if (skeleton && autoFree)
        zombie = skeleton->GetComponentInParent<IFadeFreed>();
    if (imgBackup && turnOffAndReset) {
        imgBackup->color = engine::Color::white();
        hide = imgBackup->gameObject();
    }
    if (rend && autoFree)
        pickup = rend->GetComponentInParent<IFadeFreed>();
    // Back in the pool before the jobs run: freeing a zombie stops the fades on its skeleton.
    Clear();
    if (owner)
        owner->Return(gameObject());
    if (zombie)
        zombie->FreeAfterFade();
    if (hide)
        hide->SetActive(false);
    // Both lookups can find the same object; the comparison keeps it from being freed twice.
    if (pickup && pickup != zombie)
        pickup->FreeAfterFade();
}

void SkeletonColorSwapper::Abandon() {
    // Clearing first means Targets no longer matches this fader. The target keeps the alpha it had
    // reached, and FreeAfterFade is not called.
    Clear();
    if (owner)
        owner->Return(gameObject());
}

// owner is left alone, since Finish and Abandon need it right afterwards for Return.
void SkeletonColorSwapper::Clear() {
    skeleton = nullptr;
    imgBackup = nullptr;
    rend = nullptr;
    spriteRenderer = nullptr;
    fadding = false;
    autoFree = false;
    turnOffAndReset = false;
    amountPerSwap = 0;
    updateTime = 0;
    // From 0, the next fade's first Update counts all the scene time as elapsed: at 12 seconds, 12
    // is well over a 0.016 interval, so it steps at once.
    lastColorUpdate = 0;
    actualtime = 0;
    savedColor = engine::Color::white();
}

} // namespace game
