#pragma once
// A weapon case: dropped from the sky on a timer, taken with the pick-up button once landed.
// It holds the very weapon object the player will equip.
#include "engine/render/Sprite.h"
#include "game/pickups/Pickup.h"

#include <array>

namespace game {

class WeaponCase : public Pickup {
public:
    // The weapon inside (the case's WeaponInside).
    IWeapon* weaponInside = nullptr;
    // The WeaponTypes value of the weapon inside (its drawing; kept when no weapon object
    // exists, as in the practice yard).
    int weaponType = static_cast<int>(WeaponTypes::Pistol);
    float floorHitSound = 1;
    // The case's drawing per weapon type.
    std::array<engine::Sprite, WeaponCount> pickUpImgs;

    WeaponCase() { type = PickupTypes::Weapon; }
    IWeapon* WeaponInside() const override { return weaponInside; }
    // Shows the drawing of the weapon inside.
    void ShowWeaponSprite();
    void Reset() override;

protected:
    bool FadesOnSpecialAttack() const override;
    bool PlaysLandingSound() const override { return true; }
};

} // namespace game
