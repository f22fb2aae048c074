/*
 * Turns level time into a one-frame trigger, clearing it first so that switching off cannot leave
 * it raised.
 */
#include "game/actions/Timer.h"

#include "engine/Engine.h"

namespace GameScripts::Utilities {

void Timer::Update() {
    trigger = false;
    if (!OnOff)
        return;
    time = static_cast<float>(engine().time().timeSinceLevelLoad);
    if (time - lastEventTime > eventTime) {
        lastEventTime = time;
        trigger = true;
    }
}

} // namespace GameScripts::Utilities
