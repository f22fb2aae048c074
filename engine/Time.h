#pragma once
// Frame timing. Scaled values stop when timeScale is 0; unscaled and real ones do not.
// In headless runs the real clock is simulated (one fixed step per frame) so runs repeat.
#include <cstdint>

namespace engine {

struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0;         // scaled, capped at maximumDeltaTime × timeScale
    float unscaledDeltaTime = 0; // capped at maximumDeltaTime
    double time = 0;             // scaled seconds since the engine started
    double unscaledTime = 0;
    double timeSinceLevelLoad = 0; // scaled seconds since the current scene loaded
    double realtimeSinceStartup = 0;
    float fixedDeltaTime = 0.02f; // 50 Hz physics step
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
