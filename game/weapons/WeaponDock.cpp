/*
 * Swaps each dock entry that has stats for an inactive clone and logs the clone's ammunition;
 * entries without stats stay as they are.
 */
#include "game/weapons/WeaponDock.h"

#include "engine/Log.h"
#include "game/weapons/WeaponStats.h"

namespace game {

void WeaponDock::DoAFlipAndBreakYourNeckBone() {
    for (engine::GameObject*& go : WeaponZ) {
        auto* stats = go ? go->GetComponent<WeaponStats>() : nullptr;
        if (!stats)
            continue;
        WeaponStats* copy = WeaponStats::Clone(*stats);
        go = copy->gameObject();
        engine::Log::Info("%g", copy->ammo);
    }
}

} // namespace game
