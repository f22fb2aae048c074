#pragma once
// Frankenstein's thunder cloud: follows the player at a fixed height, collects the zombies that
// enter its area, oldest first, and strikes them one by one with lightning bolts every
// delayToResetTarget seconds. It deactivates itself duration seconds after its first
// activation and at the end of the game. Main thread only.
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "game/shared/EventArgs.h"

#include <vector>

namespace engine {
class Animator;
class SpriteRenderer;
} // namespace engine

namespace game {

class ColorSwaper;
class EnemyAI;

class SpaceShip : public engine::Component {
public:
    // --- designer values ---
    float speed = 3;
    float damageOfRay = 100;
    float duration = 0;
    float altitude = 0.5f;
    float delayToResetTarget = 0.5f;
    // The bolt: its shape renderer shows one of thunderSprites' shapes per bolt, its animator
    // has the trigger "thunder".
    engine::GameObject* Thunder = nullptr;
    std::vector<engine::Sprite> thunderSprites;
    // The cloud's left and right parts and the half width of each; they bound the bolts.
    engine::Transform* cloundL = nullptr;
    engine::Transform* cloudR = nullptr;
    float partHalfWidth = 0.6f;
    std::vector<engine::ClipRef> ThunderSounds;
    ColorSwaper* colorSwaper = nullptr;

    // --- state ---
    bool canAttack = true;
    bool isActive = false;
    std::vector<engine::GameObject*> Targets;
    engine::GameObject* actualTarget = nullptr;
    float lastTimeTargeted = 0;
    engine::GameObject* player = nullptr;
    // Bolts fired (for the run's summary and tests).
    int bolts = 0;

    void CanAttack() { canAttack = true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider* other) override;

private:
    void Attack();
    void Bolt(EnemyAI* zombie);
    static EnemyAI* ZombieOf(engine::GameObject* go);
    void OnGameEnd(Sender sender, const EventArgs& e);
    bool firstActivationDone_ = false;
    engine::Animator* thunderAnimator_ = nullptr;
    engine::HandlerId swapId_ = 0, gameEndId_ = 0;
};

// On the cloud's animated bolt: its animation's end re-arms the ship.
class ThunderMakesAttackOn : public engine::Component {
public:
    SpaceShip* thunderstorm = nullptr;
    void ActivateAttack();
    void Awake() override;
    void OnDestroy() override;

private:
    engine::HandlerId stateId_ = 0;
};

} // namespace game
