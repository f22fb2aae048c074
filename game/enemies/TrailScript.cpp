/*
 * Sends a trail back to its manager once its horizontal distance from startingPosition, either
 * way, passes the weapon's range plus offset; without a shooter the range is 10.
 */
#include "game/enemies/TrailScript.h"

#include "game/enemies/IShooter.h"
#include "game/enemies/TrailManager.h"

#include <cmath>

namespace game {

void TrailScript::Update() {
    if (!manager)
        return;
    IShooter* s = manager->Shooter();
    const float range = s ? s->CurrentWeaponRange() : 10.0f;
    if (std::fabs(transform()->position().x - startingPosition.x) > range + offset)
        manager->Return(gameObject());
}

} // namespace game
