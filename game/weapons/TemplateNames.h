#pragma once
// The template names of the arms, known to the weapons themselves and to the builder that
// registers them (game/player/ArmsTemplates).
#include "game/shared/Enums.h"

#include <string>

namespace game::ArmsTemplates {

// "Weapon/<WeaponTypes member>", "Projectile/<pool index>", "Casing", "Explosion".
std::string WeaponTemplate(WeaponTypes type);
std::string ProjectileTemplate(int poolIndex);
inline constexpr const char* CasingTemplate = "Casing";
inline constexpr const char* ExplosionTemplate = "Explosion";

} // namespace game::ArmsTemplates
