#pragma once
// Objects whose WeaponStats stand in for a weapon object that lacks its own (by type).
#include "engine/Object.h"

#include <vector>

namespace game {

class WeaponDock : public engine::Component {
public:
    std::vector<engine::GameObject*> WeaponZ;

    // Replaces each entry with a copy of itself (its stats copied) and logs its ammunition;
    // nothing in the game calls it.
    void DoAFlipAndBreakYourNeckBone();
};

} // namespace game
