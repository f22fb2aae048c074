#pragma once
// The muzzle points of the shooter's weapons: the children of the player's skeleton object,
// one per weapon type in WeaponTypes order. Shared by the particle bursts and the trails.
#include "engine/Object.h"
#include "game/shared/Enums.h"

#include <vector>

namespace game {

// Fills bones with skeleton's direct children, in order (nothing for no skeleton).
void CollectMuzzlePoints(engine::GameObject* skeleton, std::vector<engine::GameObject*>& bones);
// World position of the muzzle point of a weapon type. A type without a point (too few
// children) falls back to the skeleton object, then to fallback.
engine::Vector3 MuzzlePosition(const std::vector<engine::GameObject*>& bones,
                               engine::GameObject* skeleton, WeaponTypes type,
                               engine::Vector3 fallback);

} // namespace game
