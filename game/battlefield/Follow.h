#pragma once
// Keeps its object over another one: same x and y, its own depth.
#include "engine/Object.h"

namespace game {

class Follow : public engine::Component {
public:
    engine::GameObject* ObjectToFollow = nullptr;

    // Each frame: takes ObjectToFollow's x and y.
    void Update() override;
};

} // namespace game
