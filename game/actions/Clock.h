#pragma once
// A repeating countdown advanced by its owner's per-frame code: while running it accumulates
// time and, when it reaches targetTime, calls back once and starts again from 0 (any excess is
// dropped). A new clock does not run until Start().
#include "engine/Delegate.h"

namespace GameScripts::Utilities {

class Clock {
public:
    // Parameterless; an empty delegate stands for a callback that does nothing.
    using Callback = engine::Delegate<void()>;

    Clock() = default;
    Clock(float targetValue, Callback function);

    void SetTargetTime(float value) { targetTime = value; }
    void SetCallback(Callback function) { callback = function; }
    // Called by the owner each frame with the frame's scaled time; at most one callback.
    void Update(float dt);
    void Pause() { running = false; }
    // Runs from the current time.
    void Start() { running = true; }
    // Time back to 0; running is unchanged.
    void Reset() { time = 0; }

    float time = 0;
    float targetTime = 0;
    bool running = false;
    Callback callback;
};

} // namespace GameScripts::Utilities
