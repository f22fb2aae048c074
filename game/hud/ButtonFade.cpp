/*
 * Maps availability onto the panel's alpha, while GetColor still reports the availability itself.
 */
#include "game/hud/ButtonFade.h"

#include "engine/ui/Panel.h"

#include <algorithm>

namespace game::hud {

void ButtonFade::SetColor(engine::Color c) {
    available_ = std::clamp(c.a, 0.0f, 1.0f);
    // With idleAlpha 0.35, availability 0 gives 0.35, 0.5 gives 0.675 and 1 gives 1.
    if (panel)
        panel->alpha = idleAlpha + (1 - idleAlpha) * available_;
}

} // namespace game::hud
