#pragma once
// Stretches an object between two points: turns itself to face `to` and sets the x scale of
// `extendedObject` to the distance between `from` and `to` (beams, ropes).
#include "engine/Object.h"

namespace game {

class ExtendObjectPointToPoint : public engine::Component {
public:
    engine::Transform* from = nullptr;
    engine::Transform* to = nullptr;
    engine::Transform* extendedObject = nullptr;

    // Replaces both ends.
    void Set(engine::Transform* From, engine::Transform* To);
    // Each frame: rotation about the depth axis = angle of (to − self); extendedObject's x
    // scale = |to − from| (y and z kept).
    void Update() override;
};

} // namespace game
