#pragma once
// A case lying on the street as the player's contact and pick-up code sees it (health case,
// brain, diamond, weapon case, character case). Found on the touched collider's object.
#include "game/shared/Enums.h"

namespace game {

class IWeapon;

class IPickupCase {
public:
    virtual PickupTypes Type() const = 0;
    // Landed and collectable.
    virtual bool PickupEnabled() const = 0;
    // A health case's heal percentage; 0 for other kinds.
    virtual float Health() const { return 0; }
    // A diamond case's diamonds; 0 for other kinds.
    virtual int Diamond() const { return 0; }
    // The weapon a weapon case holds (the very weapon object the player equips), or nullptr.
    virtual IWeapon* WeaponInside() const { return nullptr; }
    // The CharacterType value a character case holds.
    virtual int characterInside() const { return 0; }
    // Returns the case to its kind's free list in the pickups pool.
    virtual void freePickup() = 0;

protected:
    ~IPickupCase() = default;
};

} // namespace game
