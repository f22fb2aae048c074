#pragma once
// The vampire's bats: the manager follows the player, collects the zombies that come near
// (inside the player's limits) and sends a free bat at the oldest living one; each bat
// (DraculaSpecialProjectile) circles the player, dives at its zombie and comes back; its fangs
// (Theeths) bite the first zombie they touch, damaging it and healing the player by as much.
// Main thread only.
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

#include <vector>

namespace game {

class DraculaSpecialProjectile;
class EnemyAI;

class BatManager : public engine::Component {
public:
    std::vector<engine::GameObject*> Targets;
    std::vector<engine::GameObject*> Bats;
    engine::GameObject* Player = nullptr;

    // Whether x lies strictly between "PlayerLimitLeft" and "PlayerLimitRight" (anywhere when
    // the scene has no limits).
    static bool InsidePlayerLimits(float x);
    // A zombie collider that bats may chase: tag and name "Enemy", zombie not disabled.
    static EnemyAI* Collectable(engine::Collider* other);
    void RemoveTarget(engine::GameObject* zombie);
    bool HasTarget(engine::GameObject* zombie) const;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider* other) override;

private:
    void AssignTarget();
};

class DraculaSpecialProjectile : public engine::Component {
public:
    float speed = 6;
    float rotatingSpeed = 180;
    float rotatingRadius = 1.9f;
    float damage = 150;
    float timeToDisable = 60;
    BatManager* batManager = nullptr;
    engine::GameObject* body = nullptr;
    // The drawn wings, flapping.
    engine::Transform* wings = nullptr;
    std::vector<engine::ClipRef> ShriekSounds;
    bool isThisDeliveryBat = false;
    engine::Transform* folllowingTarget = nullptr;
    engine::Transform* targetPos = nullptr;
    EnemyAI* enemyTarget = nullptr;
    bool orbitPlayer = true, attacking = false, followPlayer = false;
    // Bites landed (tests and the run's summary).
    int bites = 0;

    bool OrbitingPlayer() const { return orbitPlayer; }
    bool Attacking() const { return attacking; }
    void SetOrbiting();
    void SetAttacking();
    void SetFollowing();
    void Bite(engine::Collider* other, engine::Vector2 at);

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider* other) override;

private:
    bool firstActivationDone_ = false;
    static constexpr float kFollowY = -0.4539378f;
};

// The bat's fangs: a child trigger that bites through its bat.
class Theeths : public engine::Component {
public:
    DraculaSpecialProjectile* dracu = nullptr;
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider* other) override;
};

} // namespace game
