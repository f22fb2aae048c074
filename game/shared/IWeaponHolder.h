#pragma once
// What a weapon, its projectiles and the spray read of the character that holds them. The
// weapons live below the character, so they reach it only through this.
#include "engine/Math.h"
#include "game/shared/Enums.h"

namespace engine {
class GameObject;
}

namespace game {

class IWeapon;

class IWeaponHolder {
public:
    // Facing left (the character's own flag, not the skeleton's flip).
    virtual bool HolderLooksLeft() const = 0;
    // The skeleton is drawn mirrored.
    virtual bool HolderSkeletonFlipped() const = 0;
    // The equipped weapon, or nullptr.
    virtual IWeapon* HeldWeapon() const = 0;
    // The muzzle object of that weapon type in that hand, or nullptr.
    virtual engine::GameObject* MuzzleOf(bool leftHand, WeaponTypes type) const = 0;
    // The centre of the body's solid box, the origin of hit-scan rays.
    virtual engine::Vector2 BodyCenter() const = 0;
    // Called for every shot but the double pistol's second.
    virtual void setFireAnimation() = 0;
    virtual void InformAmmoChanged(float ammo) = 0;
    virtual void SetCanShoot(bool v) = 0;

protected:
    ~IWeaponHolder() = default;
};

} // namespace game
