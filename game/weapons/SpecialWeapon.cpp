/*
 * Reads the projectile kind from the selected character's entry in the weapon controller's list,
 * and returns it without changing the Projectile field.
 */
#include "game/weapons/SpecialWeapon.h"

#include "game/run/GameController.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"

namespace game {

ProjectileType SpecialWeapon::SetProjectile() {
    GameController* gc = GameController::Get();
    const int c = gc && gc->saveData ? gc->saveData->skin() : 0;
    WeaponController* wc = WeaponController::Get();
    // Character 0 maps to the first entry past the weapons. The check below also catches a
    // negative skin before the index is cast to size_t.
    const int index = WeaponCount + c;
    if (!wc || index < 0 || index >= static_cast<int>(wc->WeaponsList.size()))
        return ProjectileType::Special;
    engine::GameObject* go = wc->WeaponsList[static_cast<size_t>(index)];
    auto* w = go ? go->GetComponent<Weapon>() : nullptr;
    return w ? w->ProjectileType : ProjectileType::Special;
}

} // namespace game
