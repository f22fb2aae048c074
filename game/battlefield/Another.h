#pragma once
// A parallax texture layer: drifts slowly and slides against the player's movement.
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Another : public engine::Component {
public:
    // The object whose movement the layer answers; none: the run controller's player.
    engine::GameObject* Player = nullptr;
    engine::Vector3 lastPlayerPos;
    // The texture offset, as written back each frame.
    engine::Vector2 offset;

    // Slow drift per frame, and texture offset per unit of player movement.
    static constexpr float Drift = 0.0002f;
    static constexpr float FollowX = -0.02f;
    static constexpr float FollowY = -0.05f;

    // Called before the first Update: remembers the player's position (no jump on frame 1).
    void Start() override;
    // Each frame: offset x += Drift + FollowX × player's x movement since the last frame;
    // offset y += FollowY × its y movement.
    void Update() override;

private:
    engine::Transform* PlayerTransform() const;
    engine::SpriteRenderer* renderer_ = nullptr;
};

} // namespace game
