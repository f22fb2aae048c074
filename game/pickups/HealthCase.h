#pragma once
// A health case: dropped from the sky on a timer, collected by touch, heals a percentage.
#include "game/pickups/Pickup.h"

namespace game {

class HealthCase : public Pickup {
public:
    // The heal percentage (the case's Health).
    float health = 20;
    float floorHitSound = 1;
    // What Reset gives Health back (the template's value).
    float resetHealth = 20;

    HealthCase() { type = PickupTypes::Health; }
    float Health() const override { return health; }
    // Pickup's reset, and Health back to 20.
    void Reset() override;

protected:
    bool PlaysLandingSound() const override { return true; }
};

} // namespace game
