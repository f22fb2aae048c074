#pragma once
// A shell casing: thrown backwards with a spin when a hit-scan weapon fires, clicks up to three
// times on the floor, fades out once it stops spinning and returns to its pool.
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Shapes.h"
#include "game/actions/Action.h"
#include "game/shared/Enums.h"

#include <array>
#include <memory>

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class Renderer;
} // namespace engine

namespace game {

class CasingPool;

class Casing : public engine::Component {
public:
    float Ejectforce = 50;
    float offsetX = -0.3f;
    float offsetY = 0.3f;
    std::array<engine::ClipRef, 3> casingPistolSound, casingShotgunSound;
    // The set chosen at launch.
    const std::array<engine::ClipRef, 3>* casingSound = &casingPistolSound;
    CasingPool* source = nullptr;
    engine::Rigidbody2D* body = nullptr;
    bool launched = false;
    bool QuaternionLeftFlip = true;
    engine::Vector2 tempVec2;
    // The running fade sequence.
    GameScripts::Utilities::Action::Handle action;
    bool fading = false;
    // Floor contacts sounded since the launch.
    int collisionSound = 0;
    // The drawings of a shotgun shell and of every other casing, shown by the launch.
    std::shared_ptr<const engine::ShapeMesh> shellLook, pistolLook;

    // Throws the casing from position; right is the player facing right (it flies leftwards).
    void Launch(engine::Vector3 position, bool right, WeaponTypes type);
    // Back to the pooled state; stops the fade.
    void Reset();
    // Reset and give back at once.
    void ForceFree();

    void Awake() override;
    // A launched casing that has stopped spinning starts its fade, once.
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision& collision) override;

private:
    void FadeDone();
    engine::Renderer* sprite_ = nullptr;
};

} // namespace game
