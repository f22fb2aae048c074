#pragma once
// Per weapon type, an object at that weapon's muzzle (one switcher per hand).
#include "engine/Object.h"

#include <vector>

namespace game {

class BoneSwitcher : public engine::Component {
public:
    std::vector<engine::GameObject*> Bones;
    // Bones[index], or nullptr outside the list.
    engine::GameObject* Get(int index) const {
        return index >= 0 && index < static_cast<int>(Bones.size())
                   ? Bones[static_cast<size_t>(index)]
                   : nullptr;
    }
};

} // namespace game
