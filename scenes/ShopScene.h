#pragma once
// "Shop": the weapons and characters tabs as horizontal lists of cards, the currency bar, the
// loading overlay between tabs, and the way back to the main menu.
#include "engine/Engine.h"

namespace scenes {

void BuildShop(engine::Engine& e);

} // namespace scenes
