/*
 * Counts time up to a limit; being finished is not stored but read from comparing the two, so Stop
 * ends the wait by moving the count to the limit.
 */
#include "game/actions/Delay.h"

namespace GameScripts::Utilities {

void Delay::Update(float dt) {
    if (running)
        currentTime += dt;
}

void Delay::Start() {
    currentTime = 0;
    running = true;
}

void Delay::Stop() {
    running = false;
    currentTime = delay;
}

void Delay::Pause() {
    running = false;
}

void Delay::Resume() {
    running = true;
}

bool Delay::IsFinished() const {
    return delay <= currentTime;
}

void Delay::Reset() {
    currentTime = 0;
    running = false;
}

void Delay::Rewind() {
    Reset();
}

} // namespace GameScripts::Utilities
