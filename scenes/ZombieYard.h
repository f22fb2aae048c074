#pragma once
// "ZombieYard": a practice street at night for the zombies. The run controller starts the
// spawner in endless mode with the practice timings of zombieyard.json; zombies of every kind
// come from both ends, a stand-in gunner in the middle shoots them, and they die with their
// brains (the boss its diamonds), fade and go back to their pools. Weapon and health cases
// fall on their timers. A small HUD shows the kills, the brains, the phase announcements and
// the boss's health bar.
#include "engine/Engine.h"

namespace scenes {

void BuildZombieYard(engine::Engine& e);

} // namespace scenes
