#pragma once
// A list of weapon stats and the projectile templates, with look-ups; nothing in the game calls
// it.
#include "engine/Object.h"
#include "game/shared/Enums.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class WeaponStats;

class WeaponLevel : public engine::Component {
public:
    std::vector<WeaponStats*> weaponList;
    // The projectile templates ("Projectile/<pool index>") found when the component starts.
    std::vector<std::string> Projectiles;

    void Start() override;
    // The entry of that type, or nullptr.
    WeaponStats* retWeapon(WeaponTypes type) const;
    // The template of that name, or "" when there is none.
    std::string_view retProjectile(std::string_view name) const;
    // Replaces the entry of the same type with stats.
    void UpdateWeapon(WeaponStats* stats);
    // Logs each entry's type and damage.
    void showlist() const;
};

} // namespace game
