#pragma once
// "HudPreview": the in-run HUD over a night street, with a stand-in run that drives its
// counters (kills, combo, ammunition, brains, experience, life, the boss bar) and keys that
// open each popup: 1 continue offer, 2 pause, 3/4/5 story win with one/two/three stars,
// 6 story loss, 7 endless game over, 8 sound settings, 9 brains collected, 0 low health (held
// there). The launch option --popup NAME opens one at start (continue, pause, sound, story1,
// story2, story3, storylose, endless, coins, lowhealth), so a screenshot can show it.
#include "engine/Engine.h"

#include <array>
#include <string_view>

namespace scenes {

// The names --popup accepts.
inline constexpr std::array<std::string_view, 10> kHudPreviewPopups = {
    "continue", "pause",     "sound",   "story1", "story2",
    "story3",   "storylose", "endless", "coins",  "lowhealth"};

void BuildHudPreview(engine::Engine& e);

} // namespace scenes
