#pragma once
// Plays its children one after another in a loop until stopped. Each child that finishes is
// rewound (Action::Rewind keeps its configuration, so a Run calls again and a Sequence keeps
// its children) before the next one starts. It owns its children like a Sequence.
#include "game/actions/Action.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace GameScripts::Utilities {

class Forever : public Action {
public:
    Forever();
    explicit Forever(std::span<Action* const> children);

    void Start() override;
    // Updates the current child; once it is finished, rewinds it, moves to the next (wrapping
    // to the first) and starts that one. At most one step per update.
    void Update(float dt) override;
    // Stops the current child; the loop is then finished.
    void Stop() override;
    void Pause() override { running = false; }
    void Resume() override { running = true; }
    bool IsFinished() const override { return finished; }
    // Frees every child to its pool, back to no children, index 0, not running.
    void Reset() override;
    void Rewind() override;

    void SetActions(std::span<Action* const> children);
    void SetActions(std::initializer_list<Action*> children);

    std::vector<Action*> actions;
    int currentAction = 0;
    bool running = false;
    bool finished = false;
};

} // namespace GameScripts::Utilities
