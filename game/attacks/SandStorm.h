#pragma once
// The mummy's sand storm: hangs above the player and throws every small zombie it touches into
// the air, spinning; the zombie takes fallingDamage when it lands (the zombie's own rule). Big
// and Ultra zombies, zombies already in the air and dying ones walk through. Main thread only.
#include "engine/Object.h"

namespace game {

class SandStorm : public engine::Component {
public:
    float fallingDamage = 200;
    float knockedUpForce = 10;
    // World point at which the upward force is applied (off-centre, it also spins the zombie).
    engine::Vector2 position{0, 0};
    // The player it hangs over (the run controller's player when not set).
    engine::Transform* player = nullptr;
    // The drawn swirl, turned every frame.
    engine::Transform* swirl = nullptr;

    // Deactivates the storm's object (for an animation event).
    void Disactivate();
    void SendItToFly(engine::Collider* col);
    // Zombies thrown since the storm was last activated.
    int thrown = 0;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider* other) override { SendItToFly(other); }
    void OnTriggerStay2D(engine::Collider* other) override { SendItToFly(other); }
};

} // namespace game
