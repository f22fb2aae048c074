/*
 * Gathers the names of the existing projectile templates at start and answers look-ups in that
 * list and in a list of weapon stats.
 */
#include "game/weapons/WeaponLevel.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/weapons/ArmsData.h"
#include "game/weapons/TemplateNames.h"
#include "game/weapons/WeaponStats.h"

namespace game {

void WeaponLevel::Start() {
    Projectiles.clear();
    // Index 0 is not tried and missing templates are skipped, so a position in the list need not
    // equal the pool index.
    for (int i = 1; i < ProjectilePoolCount; ++i) {
        std::string name = ArmsTemplates::ProjectileTemplate(i);
        if (engine().HasTemplate(name))
            Projectiles.push_back(std::move(name));
    }
}

WeaponStats* WeaponLevel::retWeapon(WeaponTypes type) const {
    for (WeaponStats* s : weaponList)
        if (s && s->type == type)
            return s;
    return nullptr;
}

// The returned view points into Projectiles and is valid only until that list changes.
std::string_view WeaponLevel::retProjectile(std::string_view name) const {
    for (const std::string& p : Projectiles)
        if (p == name)
            return p;
    return {};
}

void WeaponLevel::UpdateWeapon(WeaponStats* stats) {
    if (!stats)
        return;
    // Every entry of the type is replaced; a type that is not in the list is not added.
    for (WeaponStats*& s : weaponList)
        if (s && s->type == stats->type)
            s = stats;
}

void WeaponLevel::showlist() const {
    for (const WeaponStats* s : weaponList)
        if (s)
            engine::Log::Info("%.*s %g", static_cast<int>(ArmsData::WeaponTypeName(s->type).size()),
                              ArmsData::WeaponTypeName(s->type).data(), s->damage);
}

} // namespace game
