#pragma once
// A texture that jumps by a fixed step at a fixed interval of level time (twinkling stars,
// flickering light), with its horizontal tiling set at each step.
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class TillingTexture : public engine::Component {
public:
    float tillingX = 0.5f;
    float tillingY = 0.5f;
    // Horizontal texture scale set at each step.
    float offsetX = 1;
    // Seconds of level time between steps.
    float updateRatio = 1;

    void Awake() override;
    // Each frame: when more than updateRatio seconds of level time have passed since the last
    // step, the texture offset grows by (tillingX, tillingY) and its x scale becomes offsetX.
    void Update() override;

private:
    engine::SpriteRenderer* renderer_ = nullptr;
    double lastStep_ = 0;
};

} // namespace game
