/*
 * Drives one child at a time by index. Update either passes dt to the current child or, when it
 * finds that child finished, spends the tick on the switch, so the next child gets its first dt
 * one update later. A null child is passed over, which takes a tick of its own.
 */
#include "game/actions/Forever.h"

#include "game/actions/Pools.h"

namespace GameScripts::Utilities {

namespace {
constexpr size_t INITIAL_SLOTS = 4;
}

Forever::Forever() {
    actions.reserve(INITIAL_SLOTS);
}

Forever::Forever(std::span<Action* const> children) : Forever() {
    SetActions(children);
}

void Forever::SetActions(std::span<Action* const> children) {
    actions.assign(children.begin(), children.end());
}

void Forever::SetActions(std::initializer_list<Action*> children) {
    SetActions(std::span<Action* const>(children.begin(), children.size()));
}

void Forever::Start() {
    running = true;
    if (currentAction < static_cast<int>(actions.size()))
        if (Action* a = actions[static_cast<size_t>(currentAction)])
            a->Start();
}

void Forever::Update(float dt) {
    // The empty check also protects the index and the modulo below from a size of 0.
    if (!running || actions.empty())
        return;
    Action* current = actions[static_cast<size_t>(currentAction)];
    if (current && !current->IsFinished()) {
        current->Update(dt);
        return;
    }
    // Rewound before the next start because with a single child both are the same object.
    if (current)
        current->Rewind();
    // With three children, index 2 goes to (2 + 1) % 3 = 0.
    currentAction = (currentAction + 1) % static_cast<int>(actions.size());
    if (Action* next = actions[static_cast<size_t>(currentAction)])
        next->Start();
}

void Forever::Stop() {
    if (currentAction < static_cast<int>(actions.size()))
        if (Action* a = actions[static_cast<size_t>(currentAction)])
            a->Stop();
    running = false;
    finished = true;
}

void Forever::Reset() {
    for (Action* a : actions)
        if (a)
            Pools::free(a);
    actions.clear();
    currentAction = 0;
    running = false;
    finished = false;
}

void Forever::Rewind() {
    for (Action* a : actions)
        if (a)
            a->Rewind();
    currentAction = 0;
    running = false;
    finished = false;
}

} // namespace GameScripts::Utilities
