#pragma once
// Lowers the alpha of one colour target (a renderer's material colour, a UI image or an
// animated skeleton's whole colour) from its alpha at Start down to `target` × that alpha,
// linearly over (1 − target) × `duration` seconds, then holds it until `duration` has passed;
// red, green and blue are kept. With no target set it only keeps time.
#include "engine/ColorTarget.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "game/actions/Action.h"

namespace GameScripts::Utilities {

// Marks a colour target as an animated skeleton's whole colour (the skeleton-animation
// component), for the skeleton forms of FadeOut.
struct SkeletonTarget {
    engine::IColorTarget* skeleton = nullptr;
};

class FadeOut : public Action {
public:
    FadeOut() = default;
    FadeOut(engine::Renderer* renderer, float duration);
    FadeOut(engine::Renderer* renderer, float duration, float target);
    FadeOut(engine::IColorTarget* image, float duration);
    FadeOut(engine::IColorTarget* image, float duration, float target);
    FadeOut(SkeletonTarget skeleton, float duration);

    // Reads the starting alpha from the target again and starts the fade.
    void Start() override;
    // Advances the fade and writes the alpha into the target; finished once `duration` has
    // passed. A duration of 0 or less jumps to the end.
    void Update(float dt) override;
    // Ends the fade where it is.
    void Stop() override;
    // Holds the fade; Resume goes on from the same alpha.
    void Pause() override { fadeStarted = false; }
    void Resume() override;
    bool IsFinished() const override { return finished; }
    // Elapsed time 0, not started, not finished, targets cleared; duration and target kept.
    void Reset() override;
    void Rewind() override;

    // Fades exactly one target: setting one clears the others. Each reads the target's current
    // alpha into startingAlpha.
    void SetTarget(engine::Renderer* targetRenderer);
    void SetTarget(engine::IColorTarget* targetImage);
    void SetTarget(SkeletonTarget targetSkeleton);
    void SetDuration(float seconds) { duration = seconds; }
    void SetTargetValue(float value) { target = value; }

    bool fadeStarted = false;
    bool finished = false;
    float duration = 1.0f;
    float timeSinceStart = 0;
    float startingAlpha = 1.0f;
    float target = 0;
    engine::Renderer* renderer = nullptr;
    engine::IColorTarget* image = nullptr;
    engine::IColorTarget* skeleton = nullptr;
    engine::Color tempColor{1, 1, 1, 1};

private:
    engine::IColorTarget* Current() const;
};

} // namespace GameScripts::Utilities
