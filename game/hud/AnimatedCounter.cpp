/*
 * Updates the count first, then fires the trigger; without an animator or a trigger name it just
 * counts.
 */
#include "game/hud/AnimatedCounter.h"

#include "engine/render/Animator.h"

namespace game {

void AnimatedCounter::UpdateCounter(Sender source, const CounterChangeEventArgs& args) {
    Counter::UpdateCounter(source, args);
    if (animator && !Trigger.empty())
        animator->SetTrigger(Trigger);
}

} // namespace game
