#pragma once
// An empty component kept for the designer data; nothing uses it.
#include "engine/Object.h"

namespace game {

class PickupItemEventArgs : public engine::Component {
public:
    void Start() override {}
    void Update() override {}
};

} // namespace game
