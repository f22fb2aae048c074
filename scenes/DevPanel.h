#pragma once
// The game scene's developer panel (F1): any weapon, near-immortality, +5 combo, the next
// character. Hidden until asked for.
#include "engine/Engine.h"

namespace scenes {

void BuildDevPanel(engine::Engine& e, engine::Transform* canvas);

} // namespace scenes
