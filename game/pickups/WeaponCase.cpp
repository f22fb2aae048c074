/*
 * Chooses the drawing for the weapon a case holds, restores its landing state for reuse, and lets
 * it fade during a special attack only while the player is transformed.
 */
#include "game/pickups/WeaponCase.h"

#include "game/run/GameController.h"
#include "game/shared/IWeapon.h"

namespace game {

void WeaponCase::ShowWeaponSprite() {
    if (!sprite)
        return;
    const int t = weaponInside ? static_cast<int>(weaponInside->StatsType()) : weaponType;
    // A type out of range or without a drawing leaves the current sprite.
    if (t >= 0 && t < WeaponCount && !pickUpImgs[static_cast<size_t>(t)].empty())
        sprite->sprite = pickUpImgs[static_cast<size_t>(t)];
}

void WeaponCase::Reset() {
    Pickup::Reset();
    floorHitSound = 1;
}

bool WeaponCase::FadesOnSpecialAttack() const {
    GameController* gc = GameController::Get();
    return gc && gc->Player && gc->Player->isTransformed();
}

} // namespace game
