/*
 * Hands out configured timed actions and runs those that are added to the scheduler. The factories
 * fetch an action of the right kind and set all its parameters, but do not start it; it runs once
 * it is passed to AddAction or played by a sequence that holds it. Update then ticks the pending
 * list, and finished actions go back to their pools. The list and the update flag are static, so
 * all callers share one scheduler.
 */
#include "game/actions/Actions.h"

#include "engine/Error.h"
#include "game/actions/Delay.h"
#include "game/actions/FadeIn.h"
#include "game/actions/FadeOut.h"
#include "game/actions/Forever.h"
#include "game/actions/Sequence.h"

#include <algorithm>

namespace GameScripts::Utilities {

// Entries can be null while Update or Clear is walking the list, so any other walk over it must
// skip them.
std::vector<Action*> Actions::actionsPending;
bool Actions::updating_ = false;

namespace {
// Room for a busy scene before the list first has to grow.
constexpr size_t INITIAL_PENDING = 256;
} // namespace

Action* Actions::Delay(float duration) {
    auto* a = action<Utilities::Delay>();
    a->SetDuration(duration);
    return a;
}

// The parameter is kept as a bare pointer, so whatever it points to must still be alive when the
// callback uses it.
Action* Actions::Run(RunAction runAction, void* parameter) {
    auto* a = action<Utilities::Run>();
    a->SetRunAction(runAction);
    a->SetParameter(parameter);
    return a;
}

Action* Actions::Sequence(std::span<Action* const> actions) {
    auto* a = action<Utilities::Sequence>();
    a->SetActions(actions);
    return a;
}

// For a braced argument the backing array dies with the caller's full expression, so the span is
// good for this call only.
Action* Actions::Sequence(std::initializer_list<Action*> actions) {
    return Sequence(std::span<Action* const>(actions.begin(), actions.size()));
}

Action* Actions::Forever(std::span<Action* const> actions) {
    auto* a = action<Utilities::Forever>();
    a->SetActions(actions);
    return a;
}

Action* Actions::Forever(std::initializer_list<Action*> actions) {
    return Forever(std::span<Action* const>(actions.begin(), actions.size()));
}

// The forms without a target value set the kind's default: a recycled object must not keep
// the value of its previous use.
Action* Actions::FadeIn(engine::IColorTarget* image, float duration) {
    return FadeIn(image, duration, 1.0f);
}

Action* Actions::FadeIn(engine::IColorTarget* image, float duration, float target) {
    auto* a = action<Utilities::FadeIn>();
    a->SetTarget(image);
    a->SetDuration(duration);
    a->SetTargetValue(target);
    return a;
}

Action* Actions::FadeIn(engine::Renderer* renderer, float duration) {
    return FadeIn(renderer, duration, 1.0f);
}

Action* Actions::FadeIn(engine::Renderer* renderer, float duration, float target) {
    auto* a = action<Utilities::FadeIn>();
    a->SetTarget(renderer);
    a->SetDuration(duration);
    a->SetTargetValue(target);
    return a;
}

Action* Actions::FadeOut(engine::Renderer* renderer, float duration, float target) {
    auto* a = action<Utilities::FadeOut>();
    a->SetTarget(renderer);
    a->SetDuration(duration);
    a->SetTargetValue(target);
    return a;
}

Action* Actions::FadeOut(engine::Renderer* renderer, float duration) {
    return FadeOut(renderer, duration, 0.0f);
}

Action* Actions::FadeOut(engine::IColorTarget* image, float duration, float target) {
    auto* a = action<Utilities::FadeOut>();
    a->SetTarget(image);
    a->SetDuration(duration);
    a->SetTargetValue(target);
    return a;
}

Action* Actions::FadeOut(engine::IColorTarget* image, float duration) {
    return FadeOut(image, duration, 0.0f);
}

Action* Actions::FadeOut(SkeletonTarget skeleton, float duration) {
    auto* a = action<Utilities::FadeOut>();
    a->SetTarget(skeleton);
    a->SetDuration(duration);
    // This form takes no target value, so it sets full transparency itself.
    a->SetTargetValue(0.0f);
    return a;
}

void Actions::Reserve(size_t perKind) {
    Pools::get<Utilities::Delay>()->Reserve(perKind);
    Pools::get<Utilities::Run>()->Reserve(perKind);
    Pools::get<Utilities::Sequence>()->Reserve(perKind);
    Pools::get<Utilities::Forever>()->Reserve(perKind);
    Pools::get<Utilities::FadeIn>()->Reserve(perKind);
    Pools::get<Utilities::FadeOut>()->Reserve(perKind);
    // One share for each of the six kinds above: 100 per kind reserves 600, while 20 would give
    // 120 and is raised to 256.
    actionsPending.reserve(std::max(INITIAL_PENDING, perKind * 6));
}

void Actions::AddAction(Action* action) {
    if (!action)
        throw engine::GameError("Action cannot be null.");
    // A second entry for the same action would tick it twice per update and return it to its pool
    // twice.
    if (action->pending_)
        throw engine::GameError("Action is already pending.");
    if (actionsPending.capacity() == 0)
        actionsPending.reserve(INITIAL_PENDING);
    actionsPending.push_back(action);
    // Listed and marked before Start, so Start already sees itself as pending and any action it
    // adds lands behind it.
    action->pending_ = true;
    action->Start();
}

void Actions::Update(float dt) {
    if (updating_)
        return; // a callback ticking the scheduler again would visit actions twice
    updating_ = true;
    // Removed entries are blanked during the walk and squeezed out after it, so callbacks may
    // append (indices stay valid), stop others, or clear the whole list.
    struct Finish {
        // A destructor does this so that it also runs when a callback throws. Otherwise updating_
        // would stay true and every later tick would return at once.
        ~Finish() {
            std::erase(actionsPending, nullptr);
            updating_ = false;
        }
    } finish;
    // The size is read again on each pass, so an action added by a callback during the walk is
    // normally ticked in the same update.
    for (size_t i = 0; i < actionsPending.size(); ++i) {
        Action* a = actionsPending[i];
        if (!a)
            continue;
        // Checked before ticking: an action that finishes in its Update stays listed until the
        // next tick.
        if (a->IsFinished()) {
            // The slot and the flag are cleared before the action is freed, so the list never
            // refers to an action that is back in its pool.
            actionsPending[i] = nullptr;
            a->pending_ = false;
            free(a);
        } else {
            // A callback in here may clear the scheduler and free this very action, so nothing may
            // touch it after the call.
            a->Update(dt);
        }
    }
}

void Actions::free(Action* action) {
    Pools::free(action);
}

void Actions::Clear() {
    // Stopping runs no callbacks, so the list does not change under this walk.
    for (Action*& a : actionsPending) {
        if (!a)
            continue;
        Action* action = a;
        a = nullptr;
        // Only actions still under way are stopped; finished ones go straight back to their pool.
        if (!action->IsFinished())
            action->Stop();
        action->pending_ = false;
        free(action);
    }
    // Emptying the list also ends an Update walk that is in progress, as its index is no longer
    // below the size. The capacity is kept for later actions.
    actionsPending.clear();
}

} // namespace GameScripts::Utilities
