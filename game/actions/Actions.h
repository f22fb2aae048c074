#pragma once
// The scheduler of timed actions for the game scene. The run controller calls Update once per
// frame with the frame's scaled time and Clear when the scene ends. Actions come from pools:
// a factory obtains and configures one, AddAction schedules it, and the scheduler gives it
// back to its pool on the tick after it has finished. A reference to an added action is valid
// only until then (Action::Handle tells). Main thread only; nothing allocates per tick once
// the pools and the pending list have grown to their working size.
#include "engine/ColorTarget.h"
#include "engine/render/Renderer.h"
#include "game/actions/Action.h"
#include "game/actions/FadeOut.h"
#include "game/actions/Pools.h"
#include "game/actions/Run.h"

#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace GameScripts::Utilities {

class Actions {
public:
    // An action of kind T from its pool.
    template <class T> static T* action() { return Pools::get<T>()->obtain(); }
    // Load time: at least perKind free actions of every kind and room for that many pending
    // of each (allocates), so a scene's frames find their actions ready.
    static void Reserve(size_t perKind);

    static Action* Delay(float duration);
    static Action* Run(RunAction runAction, void* parameter = nullptr);
    // A Run of a parameterless callable (it must fit in a Delegate).
    template <class F>
    requires(std::is_invocable_v<F&> && !std::is_invocable_v<F&, void*>) static Action* Run(F&& f) {
        return Run(RunAction([fn = std::forward<F>(f)](void*) mutable { fn(); }), nullptr);
    }
    // A Sequence over the given children (their pointers are copied into the sequence).
    static Action* Sequence(std::span<Action* const> actions);
    static Action* Sequence(std::initializer_list<Action*> actions);
    // A loop over the given children until it is stopped.
    static Action* Forever(std::span<Action* const> actions);
    static Action* Forever(std::initializer_list<Action*> actions);

    // A UI image (any colour target other than a renderer) or a renderer's material colour.
    static Action* FadeIn(engine::IColorTarget* image, float duration);
    static Action* FadeIn(engine::IColorTarget* image, float duration, float target);
    static Action* FadeIn(engine::Renderer* renderer, float duration);
    static Action* FadeIn(engine::Renderer* renderer, float duration, float target);
    // The forms without a target fade to fully transparent.
    static Action* FadeOut(engine::Renderer* renderer, float duration, float target);
    static Action* FadeOut(engine::Renderer* renderer, float duration);
    static Action* FadeOut(engine::IColorTarget* image, float duration, float target);
    static Action* FadeOut(engine::IColorTarget* image, float duration);
    static Action* FadeOut(SkeletonTarget skeleton, float duration);

    // Appends the action to actionsPending and starts it at once (a Run calls back here).
    // Throws GameError "Action cannot be null." for none and "Action is already pending." for
    // one that is in the list.
    static void AddAction(Action* action);
    // One tick: each pending action, in order, leaves the list (back to its pool) if it is
    // finished, else is updated by dt. Actions added during the tick are visited in it; removal
    // never skips the next one. Callbacks may add, stop or clear actions.
    static void Update(float dt);
    // Pools::free(action).
    static void free(Action* action);
    // Stops every pending action that is not finished, frees them all, empties the list.
    static void Clear();

    // The scheduled actions, in the order they were added.
    static std::vector<Action*> actionsPending;

private:
    static bool updating_;
};

} // namespace GameScripts::Utilities
