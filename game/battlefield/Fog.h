#pragma once
// A drifting fog layer: scrolls its sprite's repeating texture sideways on physics time.
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Fog : public engine::Component {
public:
    // Texture widths per second (negative drifts the other way).
    float spd = 0.02f;
    // The texture offset, as written back each step.
    engine::Vector2 offset;

    // Called once at first activation: remembers the sprite's texture offset.
    void Awake() override;
    // Each physics step: offset x += spd × step time, kept within one texture width [0, 1).
    void FixedUpdate() override;

private:
    engine::SpriteRenderer* renderer_ = nullptr;
};

} // namespace game
