#pragma once
// Objects whose WeaponStats stand in for a weapon object that lacks its own (by type).
#include "engine/Object.h"

#include <vector>

namespace game {

class WeaponDock : public engine::Component {
public:
    std::vector<engine::GameObject*> WeaponZ;
};

} // namespace game
