#pragma once
// The run controller's view of a weapon and of the scene's weapon controller.
#include "game/shared/Enums.h"

namespace game {

class IWeapon {
public:
    virtual void SetAmmo(float ammo) = 0;
    // The weapon's stats: its full ammunition and its type.
    virtual float StatsAmmo() const = 0;
    virtual WeaponTypes StatsType() const = 0;
    // The stats' hit-scan length in world units (WeaponStats.range; 10 until a weapon says).
    virtual float StatsRange() const { return 10.0f; }

protected:
    ~IWeapon() = default;
};

class IWeaponController {
public:
    // Creates the weapons; called once when the run starts, after its object is activated.
    virtual void Initialize() = 0;
    // Brings every weapon to its saved upgrade level.
    virtual void UpdateWeapons() = 0;
    // The weapon of that index (a WeaponTypes value below WeaponCount), or nullptr.
    virtual IWeapon* GetWeapon(int index) = 0;

protected:
    ~IWeaponController() = default;
};

} // namespace game
