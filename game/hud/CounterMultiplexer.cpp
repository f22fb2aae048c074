/*
 * Passes one text on to a list of widgets, skipping null entries.
 */
#include "game/hud/CounterMultiplexer.h"

#include "engine/ui/Text.h"

namespace game {

void CounterMultiplexer::SetText(std::string_view text) {
    for (engine::ui::Text* t : Texts)
        if (t)
            t->SetText(text);
}

} // namespace game
