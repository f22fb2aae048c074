#pragma once
// Puts its object's particle system on the particle sorting layer ("Foreground").
#include "engine/Object.h"

namespace game {

class ParticleSystemLayer : public engine::Component {
public:
    // Called once at first activation: moves the particle system's renderer to
    // SortingLayers::ParticleLayer.
    void Awake() override;
};

} // namespace game
