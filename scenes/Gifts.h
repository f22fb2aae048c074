#pragma once
#include "engine/Engine.h"

namespace scenes {

// "Roulette": the prize strip, its pointer and the two claim buttons.
void BuildRoulette(engine::Engine& e);
// "DailyGift": the fifteen-day calendar and its claim panels.
void BuildDailyGift(engine::Engine& e);

} // namespace scenes
