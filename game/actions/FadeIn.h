#pragma once
// Raises the alpha of one colour target (a renderer's material colour or a UI image) from its
// alpha at Start by `target` over `duration` seconds, clamped to 0..1; red, green and blue are
// kept. With no target set it only keeps time.
#include "engine/ColorTarget.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "game/actions/Action.h"

namespace GameScripts::Utilities {

class FadeIn : public Action {
public:
    FadeIn() = default;
    FadeIn(engine::IColorTarget* image, float duration);
    FadeIn(engine::IColorTarget* image, float duration, float target);
    FadeIn(engine::Renderer* renderer, float duration);
    FadeIn(engine::Renderer* renderer, float duration, float target);

    // Reads the starting alpha from the target and starts the fade.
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

    // Fades exactly one target: setting one clears the other.
    void SetTarget(engine::IColorTarget* targetImage);
    void SetTarget(engine::Renderer* targetRenderer);
    void SetDuration(float seconds) { duration = seconds; }
    void SetTargetValue(float value) { target = value; }

    bool fadeStarted = false;
    bool finished = false;
    float duration = 1.0f;
    float timeSinceStart = 0;
    float startingAlpha = 0;
    float target = 1.0f;
    engine::Renderer* renderer = nullptr;
    engine::IColorTarget* image = nullptr;
    engine::Color tempColor = engine::Color::clear();
};

} // namespace GameScripts::Utilities
