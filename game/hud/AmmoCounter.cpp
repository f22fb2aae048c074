/*
 * The base update runs first, so at 0 or less DefaultSymbol replaces whatever text it set.
 */
#include "game/hud/AmmoCounter.h"

#include "engine/ui/Text.h"

namespace game {

void AmmoCounter::UpdateCounter(Sender source, const CounterChangeEventArgs& args) {
    Counter::UpdateCounter(source, args);
    if (counter && args.value <= 0)
        counter->SetText(DefaultSymbol);
}

} // namespace game
