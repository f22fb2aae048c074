/*
 * Joins a fixed prefix to a weapon type's name or a pool index, so index 7 gives "Projectile/7".
 */
#include "game/weapons/TemplateNames.h"

#include "game/weapons/ArmsData.h"

namespace game::ArmsTemplates {

std::string WeaponTemplate(WeaponTypes type) {
    return "Weapon/" + std::string(ArmsData::WeaponTypeName(type));
}

std::string ProjectileTemplate(int poolIndex) {
    return "Projectile/" + std::to_string(poolIndex);
}

} // namespace game::ArmsTemplates
