#pragma once
// A pooled projectile: water bubbles, grenades, rockets, invisible shots and the characters'
// special shots. Launched from the player's facing and velocity, it flies until a collider
// enters its trigger (layers decide what can: zombies, floor); then it either damages the
// zombie it touched or explodes, damaging every zombie within its range on both sides, lingers
// for its impact effects and returns to its pool.
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "game/shared/Enums.h"

namespace engine {
class Animator;
class CircleCollider2D;
class Collider;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class Renderer;
} // namespace engine

namespace game {

class ProjectilePool;

class Projectile : public engine::Component {
public:
    static constexpr engine::Vector2 LEFT{-1, 0};
    static constexpr int kMaxExplosionHits = 32;

    // --- designer values ---
    ProjectileType Type = ProjectileType::Bubble;
    // Damage source reported to zombies.
    WeaponTypes WeaponType = WeaponTypes::Shotgun;
    // Layers the explosion rays test.
    uint32_t Targets = 9;
    // Launch speed of a straight-flying projectile.
    float speed = 20;
    // Thrown by a force instead of a velocity.
    bool forceBased = false;
    engine::Vector2 force{100, 120};
    // Explodes: damages by two rays instead of by touch.
    bool RaycastBased = false;
    float ExplosionRange = 0;
    float ExplosionY = 0;
    float DurationAfterImpact = 0.2f;
    bool Life = false;
    float LifeDuration = 0.2f;
    engine::GameObject* explosionAnimation = nullptr;
    engine::GameObject* Trail = nullptr;
    engine::ClipRef explosionSound;
    // Spin of thrown and special projectiles, degrees per second.
    float rotationSpeed = 10;

    // --- state ---
    float damage = 0;
    ProjectilePool* SpawnSource = nullptr;
    int projIndex = 0;
    int proyectilePoolIndex = 0; // not read
    engine::Vector3 startingScale{1, 1, 1};
    float gravityScale = 1;
    float timeAlive = 0;
    bool alive = false;
    bool fired = false; // not read
    // Orientation when launched facing right: turned 180 degrees about the vertical axis.
    bool QuaternionLeftFlip = true;
    float rotation = 360; // target z of Rotation()
    engine::Vector2 tempVec;
    engine::Vector3 tempVec3;

    // The start-up step, run by the weapon before each launch and when the object first
    // starts: shows the trail, saves the scale, sorting layer "Foreground", sizes the
    // explosion animation.
    void Prepare();
    void SetDamage(float value) { damage = value; }
    // Launches from the player's object (its facing and its body's velocity).
    void SetSpeed(engine::GameObject* playerObject);
    // Turns 20 degrees further toward `rotation`.
    void Rotation();
    // Back to the pooled state (cancels a pending return).
    void Reset();
    // The return: into the pool, or destroyed when the projectile has none.
    void selfDestruct();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider* other) override;

    // Times this projectile's trigger handled an impact (tests).
    int impacts = 0;

private:
    void Explode();
    void ImpactEffects();
    void SetFacing(bool right);

    engine::Rigidbody2D* body_ = nullptr;
    engine::CircleCollider2D* circle_ = nullptr;
    engine::Renderer* sprite_ = nullptr;
    engine::ParticleSystem* particles_ = nullptr;
    engine::Animator* animator_ = nullptr;
    bool prepared_ = false;
    bool facingRight_ = false;
};

} // namespace game
