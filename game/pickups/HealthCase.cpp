/*
 * Restores health from resetHealth, so a reused case doesn't keep its last value.
 */
#include "game/pickups/HealthCase.h"

namespace game {

void HealthCase::Reset() {
    Pickup::Reset();
    health = resetHealth;
    floorHitSound = 1;
}

} // namespace game
