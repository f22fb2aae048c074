#pragma once
// The drawings of the cases (vector meshes built once) and the case templates "HealthCase",
// "WeaponCase", "BrainCase", "DiamondCase" and "CharacterCase": what a designer would have
// placed on each template object, with the countdowns of pickups.json. Roots are built
// inactive (a case wakes at its first showing).
#include "engine/Engine.h"
#include "engine/render/Shapes.h"
#include "game/pickups/PickupsData.h"

#include <memory>

namespace game {

// Meshes in the template's local units. A brain is shown at scale 0.2 and a diamond at 0.5
// (the zombies' drop sizes), so their drawings are that much larger.
std::shared_ptr<const engine::ShapeMesh> BrainMesh();
std::shared_ptr<const engine::ShapeMesh> DiamondMesh();
std::shared_ptr<const engine::ShapeMesh> HealthCaseMesh();
// A crate showing the weapon (a WeaponTypes value below WeaponCount).
std::shared_ptr<const engine::ShapeMesh> WeaponCaseMesh(int weapon);
// A crate showing the character's face (a CharacterType value).
std::shared_ptr<const engine::ShapeMesh> CharacterCaseMesh(int character);

void RegisterPickupTemplates(engine::Engine& e, const PickupsSettings& settings);

} // namespace game
