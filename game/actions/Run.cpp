#include "game/actions/Run.h"

namespace GameScripts::Utilities {

void Run::dummyCallback(void* /*parameter*/) {}

Run::Run(RunAction runAction, void* value) : parameter(value) {
    SetRunAction(runAction);
}

void Run::Start() {
    if (finished)
        return;
    // The callback may clear the scheduler, which resets this object (and its delegate) while
    // the call is under way: call a copy, and touch nothing afterwards.
    finished = true;
    const RunAction call = action;
    call(parameter);
}

void Run::Update(float /*dt*/) {
    Start();
}

void Run::Reset() {
    finished = false;
    action = RunAction(&Run::dummyCallback);
}

void Run::SetRunAction(RunAction runAction) {
    if (runAction)
        action = runAction;
    else
        action = RunAction(&Run::dummyCallback);
}

} // namespace GameScripts::Utilities
