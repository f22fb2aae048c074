#pragma once
// "PracticeRange": a night street with the player, its twelve weapons and a row of training
// dummies. Keyboard: arrows or A/D walk, Space or J fire, Up picks up, 1-9, 0, - and = choose
// the weapon (Shotgun .. SpecialWeapon). With --autoplay the scene shows every weapon in turn
// (3 s each, firing from 0.5 s into its turn); GRAVEMIRE_PRACTICE_WEAPON=<0..11> starts with
// that weapon and keeps firing it.
#include "engine/Engine.h"

namespace scenes {

void BuildPracticeRange(engine::Engine& e);

// The weapon the scripted demo shows at a time into the scene, and its turn's start.
struct PracticeDemoTurn {
    int weapon = 0;
    double start = 0;
};
PracticeDemoTurn PracticeDemoAt(double seconds);

} // namespace scenes
