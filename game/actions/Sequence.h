#pragma once
// Runs its children one after another; it owns them and gives them back to their pools when
// it is itself reset.
#include "game/actions/Action.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace GameScripts::Utilities {

class Sequence : public Action {
public:
    // One base Action (finished at once): the children of a reset sequence.
    static Action* const dummyActions[1];

    // One empty slot; an empty slot counts as a finished child.
    Sequence();
    explicit Sequence(std::span<Action* const> children);
    Sequence(std::initializer_list<Action*> children);

    // Starts the current child; a sequence with no children is finished at once.
    void Start() override;
    // Updates the current child; once it is finished, moves to the next and starts it (the
    // next one gets no update in this tick), or finishes when none is left.
    void Update(float dt) override;
    // Stops every child from the current one to the end; the sequence is then finished.
    void Stop() override;
    void Pause() override { running = false; }
    void Resume() override { running = true; }
    bool IsFinished() const override { return finished; }
    // Frees every child to its pool, then children ← dummyActions, index 0, not running.
    void Reset() override;
    // Rewinds every child and goes back to the first; the children are kept.
    void Rewind() override;

    // Copies the child pointers into the sequence's own slots (no allocation once the slots
    // have grown to the longest list used); the sequence owns those children from now on.
    void SetActions(std::span<Action* const> children);
    void SetActions(std::initializer_list<Action*> children);
    // The child at index; throws GameError "Index was out of range." outside 0..Size()-1.
    Action* Get(int index) const;
    int Size() const { return static_cast<int>(actions.size()); }

    std::vector<Action*> actions;
    int currentAction = 0;
    bool running = false;
    bool finished = false;
};

} // namespace GameScripts::Utilities
