#pragma once
// Waits for `delay` seconds of the scheduler's time. A delay of 0 or less is finished at once.
#include "game/actions/Action.h"

namespace GameScripts::Utilities {

class Delay : public Action {
public:
    Delay() = default;
    explicit Delay(float duration) : delay(duration) {}

    // Accumulates dt while running.
    void Update(float dt) override;
    // Restarts the count from 0 and runs.
    void Start() override;
    // Counts as finished: the time jumps to the duration.
    void Stop() override;
    void Pause() override;
    void Resume() override;
    bool IsFinished() const override;
    // Time 0, not running; the duration is kept.
    void Reset() override;
    void Rewind() override;

    void SetDuration(float duration) { delay = duration; }

    float delay = 0;
    float currentTime = 0;
    bool running = false;
};

} // namespace GameScripts::Utilities
