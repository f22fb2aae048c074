#pragma once
// A trigger area (at the ends of the street) that turns any zombie entering it towards the
// player again.
#include "engine/Object.h"

namespace game {

class ZombieFlipFix : public engine::Component {
public:
    // Delivered after the physics step: a zombie's collider entered the area.
    void OnTriggerEnter2D(engine::Collider* other) override;
};

} // namespace game
