#include "game/actions/Clock.h"

namespace GameScripts::Utilities {

Clock::Clock(float targetValue, Callback function) : targetTime(targetValue), callback(function) {}

void Clock::Update(float dt) {
    if (!running)
        return;
    time += dt;
    if (targetTime <= time) {
        time = 0; // before the call, so the callback may restart or reset the clock
        if (callback)
            callback();
    }
}

} // namespace GameScripts::Utilities
