#pragma once
// Calls a callback once, with a stored parameter, when started (or on its first update).
#include "engine/Delegate.h"
#include "game/actions/Action.h"

namespace GameScripts::Utilities {

// A callback taking one object (any pointer, or none).
using RunAction = engine::Delegate<void(void*)>;

class Run : public Action {
public:
    // The callback that does nothing: what a fresh or reset Run holds.
    static void dummyCallback(void* parameter);

    Run() = default;
    explicit Run(RunAction runAction, void* parameter = nullptr);

    // Calls action(parameter) unless already finished; it runs at most once per use. The
    // callback may add, stop or clear actions.
    void Start() override;
    void Update(float dt) override;
    bool IsFinished() const override { return finished; }
    // Not finished, callback back to dummyCallback; the parameter is kept.
    void Reset() override;
    // Not finished; callback and parameter kept, so it calls again.
    void Rewind() override { finished = false; }

    // An empty delegate stands for dummyCallback.
    void SetRunAction(RunAction runAction);
    void SetParameter(void* value) { parameter = value; }

    bool finished = false;
    RunAction action{&Run::dummyCallback};
    void* parameter = nullptr;
};

} // namespace GameScripts::Utilities
