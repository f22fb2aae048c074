/*
 * Scales the starting alpha down by the elapsed share of the duration and writes the result into
 * whichever single target is set. SetTarget and Start both read the starting alpha, and Start has
 * the last word if the target changed in between. Update works from that fixed value, not from the
 * alpha it wrote last, so the fade stays linear whatever the frame rate.
 */
#include "game/actions/FadeOut.h"

#include <algorithm>

namespace GameScripts::Utilities {

FadeOut::FadeOut(engine::Renderer* targetRenderer, float seconds) : duration(seconds) {
    SetTarget(targetRenderer);
}

FadeOut::FadeOut(engine::Renderer* targetRenderer, float seconds, float value)
    : duration(seconds), target(value) {
    SetTarget(targetRenderer);
}

FadeOut::FadeOut(engine::IColorTarget* targetImage, float seconds) : duration(seconds) {
    SetTarget(targetImage);
}

FadeOut::FadeOut(engine::IColorTarget* targetImage, float seconds, float value)
    : duration(seconds), target(value) {
    SetTarget(targetImage);
}

FadeOut::FadeOut(SkeletonTarget targetSkeleton, float seconds) : duration(seconds) {
    SetTarget(targetSkeleton);
}

engine::IColorTarget* FadeOut::Current() const {
    if (renderer)
        return renderer;
    if (image)
        return image;
    return skeleton;
}

void FadeOut::SetTarget(engine::Renderer* targetRenderer) {
    renderer = targetRenderer;
    image = nullptr;
    skeleton = nullptr;
    if (renderer)
        startingAlpha = renderer->GetColor().a;
}

void FadeOut::SetTarget(engine::IColorTarget* targetImage) {
    renderer = nullptr;
    image = targetImage;
    skeleton = nullptr;
    if (image)
        startingAlpha = image->GetColor().a;
}

void FadeOut::SetTarget(SkeletonTarget targetSkeleton) {
    renderer = nullptr;
    image = nullptr;
    skeleton = targetSkeleton.skeleton;
    if (skeleton)
        startingAlpha = skeleton->GetColor().a;
}

void FadeOut::Start() {
    if (engine::IColorTarget* t = Current())
        startingAlpha = t->GetColor().a;
    fadeStarted = true;
}

void FadeOut::Update(float dt) {
    if (!fadeStarted || finished)
        return;
    timeSinceStart += dt;
    float p = duration > 0 ? timeSinceStart / duration : 1.0f;
    // The cap sets the floor: with a target of 0.25, p stops at 0.75, so a starting alpha of 0.8
    // ends at 0.8 - 0.6 = 0.2.
    p = std::min(p, 1.0f - target);
    const float alpha = startingAlpha - startingAlpha * p;
    if (engine::IColorTarget* t = Current()) {
        // Read anew on each update so that red, green and blue changed elsewhere during the fade
        // are kept.
        tempColor = t->GetColor();
        tempColor.a = alpha;
        t->SetColor(tempColor);
    }
    // Tested on time, not on p, because the capped p stays below 1 for a target above 0.
    if (duration <= timeSinceStart)
        finished = true;
}

void FadeOut::Stop() {
    finished = true;
    fadeStarted = false;
}

void FadeOut::Resume() {
    // Going on from the same starting alpha keeps the fade continuous; re-reading it from the
    // partly faded target would make it jump down and end below its floor.
    if (timeSinceStart > 0)
        fadeStarted = true;
    else
        Start();
}

// Dropping the pointers keeps a pooled fade from touching its former target when it is reused.
void FadeOut::Reset() {
    Rewind();
    renderer = nullptr;
    image = nullptr;
    skeleton = nullptr;
}

void FadeOut::Rewind() {
    timeSinceStart = 0;
    fadeStarted = false;
    finished = false;
}

} // namespace GameScripts::Utilities
