/*
 * Turns elapsed time into a share of the duration and writes the starting alpha plus that share of
 * the rise into one colour target. Start captures the starting alpha, and Update does nothing
 * until the fade has been started. Pause and Stop both clear the started flag, but Stop also marks
 * the fade finished, so a later Resume does not revive it.
 */
#include "game/actions/FadeIn.h"

#include <algorithm>

namespace GameScripts::Utilities {

FadeIn::FadeIn(engine::IColorTarget* targetImage, float seconds) : duration(seconds) {
    SetTarget(targetImage);
}

FadeIn::FadeIn(engine::IColorTarget* targetImage, float seconds, float value)
    : duration(seconds), target(value) {
    SetTarget(targetImage);
}

FadeIn::FadeIn(engine::Renderer* targetRenderer, float seconds) : duration(seconds) {
    SetTarget(targetRenderer);
}

FadeIn::FadeIn(engine::Renderer* targetRenderer, float seconds, float value)
    : duration(seconds), target(value) {
    SetTarget(targetRenderer);
}

void FadeIn::SetTarget(engine::IColorTarget* targetImage) {
    image = targetImage;
    renderer = nullptr;
}

void FadeIn::SetTarget(engine::Renderer* targetRenderer) {
    renderer = targetRenderer;
    image = nullptr;
}

void FadeIn::Start() {
    if (image)
        startingAlpha = image->GetColor().a;
    else if (renderer)
        startingAlpha = renderer->GetColor().a;
    fadeStarted = true;
}

void FadeIn::Update(float dt) {
    if (!fadeStarted || finished)
        return;
    timeSinceStart += dt;
    float p = duration > 0 ? timeSinceStart / duration : 1.0f;
    if (p >= 1) {
        finished = true;
        p = 1;
    }
    // A start of 0.25 with a target of 0.5 gives 0.5 halfway and 0.75 at the end; a start of 0.5
    // with a target of 1 is held at 1 from halfway on.
    const float alpha = std::clamp(startingAlpha + p * target, 0.0f, 1.0f);
    engine::IColorTarget* out = renderer ? static_cast<engine::IColorTarget*>(renderer) : image;
    if (out) {
        tempColor = out->GetColor();
        tempColor.a = alpha;
        out->SetColor(tempColor);
    }
    if (duration <= timeSinceStart)
        finished = true;
}

void FadeIn::Stop() {
    finished = true;
    fadeStarted = false;
}

void FadeIn::Resume() {
    // Going on from the same starting alpha keeps the fade continuous; re-reading it from the
    // partly faded target would make it jump.
    if (timeSinceStart > 0)
        fadeStarted = true;
    else
        Start();
}

void FadeIn::Reset() {
    Rewind();
    renderer = nullptr;
    image = nullptr;
}

// The colour target keeps its alpha, so a replay through Start rises from wherever the last run
// left it.
void FadeIn::Rewind() {
    timeSinceStart = 0;
    fadeStarted = false;
    finished = false;
}

} // namespace GameScripts::Utilities
