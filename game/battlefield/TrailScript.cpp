/*
 * Returns its trail once its x distance from the firing position exceeds range plus offset, 10.7
 * for 10 and 0.7; the range is that of the weapon in hand now.
 */
#include "game/battlefield/TrailScript.h"

#include "game/battlefield/IShooter.h"
#include "game/battlefield/TrailManager.h"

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
