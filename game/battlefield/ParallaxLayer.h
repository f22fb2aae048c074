#pragma once
// A backdrop layer of vector silhouettes that slides against the player's walk, a little for
// near layers and more for far ones, so the street seems to turn past a fixed camera.
#include "engine/Object.h"

namespace game {

class ParallaxLayer : public engine::Component {
public:
    // Layer shift per unit of the player's x movement since the layer started.
    float factor = -0.03f;
    // The object whose walk the layer answers; none: the run controller's player.
    engine::GameObject* Player = nullptr;

    // Called before the first Update: notes the layer's and the player's x.
    void Start() override;
    // Each frame, after the player has moved: x = start x + factor × player's x travel.
    void LateUpdate() override;

private:
    engine::Transform* PlayerTransform() const;
    float baseX_ = 0;
    float playerStartX_ = 0;
};

} // namespace game
