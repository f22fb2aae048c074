#pragma once
// One bullet trail: flies until it is farther along the street from where its shooter stood
// than the shooter's weapon reaches (plus offset), then goes back to its manager's pool.
#include "engine/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class TrailManager;

class TrailScript : public engine::Component {
public:
    // The shooter's position when the trail was shot.
    engine::Vector3 startingPosition;
    // Distance past the weapon's range at which the trail returns.
    float offset = 0.7f;
    // The pool it returns to (set when the manager takes it in).
    TrailManager* manager = nullptr;

    // Called each frame while flying: returns the trail once it has gone past range + offset.
    void Update() override;
};

} // namespace game
