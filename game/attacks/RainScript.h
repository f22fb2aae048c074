#pragma once
// The air strike's acid rain: drawn where the camera looks, it hurts every living zombie inside
// a damage area centred on the player, once per AttackFrequency seconds of level time, for a
// set time. The damage area is a child trigger (RainArea) that reports the zombies it meets.
// The rain's end and its clean-up 2 s later run on the timed-action scheduler. Main thread only.
#include "engine/Object.h"
#include "game/actions/Action.h"

#include <vector>

namespace engine {
class AudioSource;
class BoxCollider2D;
class ParticleSystem;
} // namespace engine

namespace game {

class RainScript : public engine::Component {
public:
    // --- designer values ---
    engine::BoxCollider2D* collider = nullptr;
    std::vector<engine::ParticleSystem*> rainEmitters;
    float AttackFrequency = 0.5f;

    // --- state ---
    float damage = 0, range = 0;
    float lastAttackTime = 0;
    engine::AudioSource* rainSound = nullptr;
    engine::GameObject* target = nullptr;
    engine::Transform* player = nullptr;
    std::vector<engine::GameObject*> enemies;
    GameScripts::Utilities::Action::Handle endingAction;

    bool IsActive() const { return isActive_; }
    // A new rain: placed, the area's width set to range, emitters started, the end scheduled
    // after duration; the air-strike combo restarts and the controller reads raining.
    void Activate(float duration, float range, float damage, engine::AudioSource* audio);
    // A rain renewed while one falls: new values and a fresh counter, same camera target.
    void UpdateRain(float duration, float range, float damage);
    // The counter's end: emitters and sound stop; 2 s later the object goes inactive.
    void Deactivate();

    // Called by the damage area's trigger.
    void AreaEnter(engine::Collider* other);
    void AreaExit(engine::Collider* other);

    void Awake() override;
    void Update() override;

private:
    void Place();
    void StartCounter(float duration);
    float LevelTime() const;
    bool isActive_ = false;
    uint64_t cleanupGeneration_ = 0;
};

// The rain's damage area: forwards its trigger contacts to the RainScript among its parents.
class RainArea : public engine::Component {
public:
    RainScript* rain = nullptr;
    void OnTriggerEnter2D(engine::Collider* other) override;
    void OnTriggerStay2D(engine::Collider* other) override;
    void OnTriggerExit2D(engine::Collider* other) override;
};

} // namespace game
