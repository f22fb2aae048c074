#pragma once
// Base of the timed actions run by the scheduler (Actions). The base behaviour of every
// operation is to do nothing, and a base Action counts as finished.
#include "game/actions/IPooleable.h"

#include <cstdint>

namespace GameScripts::Utilities {

class Action : public IPooleable {
public:
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    ~Action() override = default;

    // Actions have no scene object of their own.
    engine::GameObject* Object() const override { return nullptr; }
    // Advances the action by dt seconds of scaled time; called once per scheduler tick while
    // the action is pending and not finished (or by the sequence that holds it).
    virtual void Update(float dt) { (void)dt; }
    // Called when the action is added to the scheduler, or when its sequence reaches it.
    virtual void Start() {}
    // Ends the action early; it counts as finished afterwards (for the kinds that can end).
    virtual void Stop() {}
    virtual void Pause() {}
    virtual void Resume() {}
    // Asked by the scheduler at each tick before Update; true means it leaves the list.
    virtual bool IsFinished() const { return true; }
    // Called when the action goes back to its pool: back to the defaults of a fresh object.
    void Reset() override {}
    // Back to the state right after it was configured, keeping its configuration (duration,
    // callback, targets, children); used by Forever to play a child again.
    virtual void Rewind() {}

    // True while the action is in the scheduler's pending list.
    bool pending() const { return pending_; }

    // A reference that knows when its action has gone back to its pool (and may already serve
    // someone else). Valid for pooled actions, whose memory lives as long as the program.
    class Handle {
    public:
        Handle() = default;
        explicit Handle(Action* a) : action_(a), generation_(a ? a->poolGeneration() : 0) {}
        // The action while it is still the one that was referenced, else none.
        Action* Get() const {
            if (!action_ || action_->inPool() || action_->poolGeneration() != generation_)
                return nullptr;
            return action_;
        }
        // Stops the action if the reference is still valid; a stale one does nothing.
        void Stop() const {
            if (Action* a = Get())
                a->Stop();
        }
        void Clear() { action_ = nullptr; }

    private:
        Action* action_ = nullptr;
        uint32_t generation_ = 0;
    };
    Handle handle() { return Handle(this); }

private:
    friend class Actions;
    bool pending_ = false;
};

} // namespace GameScripts::Utilities
