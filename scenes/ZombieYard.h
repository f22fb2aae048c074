#pragma once
// "ZombieYard": a practice street at night for the zombies. The run controller starts the
// spawner in endless mode with the practice timings of zombieyard.json; zombies of every kind
// come from both ends, the player (driven by the auto-play bot, healed and kept armed with the
// yard's weapon) shoots them, and they die with their brains (the boss its diamonds), fade and
// go back to their pools. Weapon and health cases fall on their timers; the run's HUD shows
// the kills, the brains, the phase announcements and the boss's health bar.
// GRAVEMIRE_YARD_GALLERY=<animation> instead lines up every kind and skin playing it.
#include "engine/Engine.h"

namespace scenes {

void BuildZombieYard(engine::Engine& e);

} // namespace scenes
