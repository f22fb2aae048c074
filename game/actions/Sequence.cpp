/*
 * Steps through a list of child actions with one index, currentAction, which moves forward until
 * Reset or Rewind puts it back to 0. Start begins the child at the index, Update drives that child
 * and hands over to the next, and finished is set once the index passes the end or Stop is called.
 * Null slots and the shared dummy action are placeholders: they use up a tick but are not freed or
 * rewound.
 */
#include "game/actions/Sequence.h"

#include "engine/Error.h"
#include "game/actions/Pools.h"

namespace GameScripts::Utilities {

namespace {
Action dummyAction;
constexpr size_t INITIAL_SLOTS = 4;

bool ChildFinished(const Action* a) {
    return !a || a->IsFinished();
}
// The dummy action is one static object shared by all sequences, so Reset must not hand it to
// Pools::free with the real children.
bool IsPlaceholder(const Action* a) {
    return !a || a == Sequence::dummyActions[0];
}
} // namespace

Action* const Sequence::dummyActions[1] = {&dummyAction};

Sequence::Sequence() {
    actions.reserve(INITIAL_SLOTS);
    actions.push_back(nullptr);
}

Sequence::Sequence(std::span<Action* const> children) {
    actions.reserve(INITIAL_SLOTS);
    SetActions(children);
}

Sequence::Sequence(std::initializer_list<Action*> children)
    : Sequence(std::span<Action* const>(children.begin(), children.size())) {}

void Sequence::SetActions(std::span<Action* const> children) {
    actions.assign(children.begin(), children.end());
}

void Sequence::SetActions(std::initializer_list<Action*> children) {
    SetActions(std::span<Action* const>(children.begin(), children.size()));
}

Action* Sequence::Get(int index) const {
    if (index < 0 || index >= Size())
        throw engine::GameError("Index was out of range.");
    return actions[static_cast<size_t>(index)];
}

void Sequence::Start() {
    // Set first: the child's Start may run a callback that clears (and resets) this sequence.
    running = true;
    if (currentAction >= Size()) {
        finished = true;
        return;
    }
    if (Action* a = actions[static_cast<size_t>(currentAction)])
        a->Start();
}

void Sequence::Update(float dt) {
    if (!running || currentAction >= Size())
        return;
    Action* current = actions[static_cast<size_t>(currentAction)];
    // The check comes before the child's update, so a child that finishes during this tick is
    // noticed on the next one.
    if (!ChildFinished(current)) {
        current->Update(dt);
        return;
    }
    ++currentAction;
    if (currentAction < Size()) {
        if (Action* next = actions[static_cast<size_t>(currentAction)])
            next->Start();
    } else {
        finished = true;
    }
}

void Sequence::Stop() {
    for (int i = currentAction; i < Size(); ++i)
        if (Action* a = actions[static_cast<size_t>(i)])
            a->Stop();
    running = false;
    finished = true;
}

void Sequence::Reset() {
    for (Action* a : actions)
        if (!IsPlaceholder(a))
            Pools::free(a);
    actions.assign(std::begin(dummyActions), std::end(dummyActions));
    running = false;
    finished = false;
    currentAction = 0;
}

void Sequence::Rewind() {
    for (Action* a : actions)
        if (!IsPlaceholder(a))
            a->Rewind();
    running = false;
    finished = false;
    currentAction = 0;
}

} // namespace GameScripts::Utilities
