#pragma once
// One of the zombie character's four minions (tag "Mob"): it walks along the street, turns
// about at walls, hits the zombies it touches every RepeatDamageTime seconds and dies when the
// zombies have hit it below zero life (or an Ultra hits it once). Main thread only.
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/shared/IMob.h"

#include <string>
#include <string_view>

namespace engine {
class Rigidbody2D;
class SkeletonAnimation;
struct TrackEntry;
} // namespace engine

namespace game {

class MobAi : public engine::Component, public IMob {
public:
    float damage = 100;
    float repeatDamageTime = 1;
    float life = 1000;
    float savedLife = 1000;
    float Size = 1;
    float speed = 1;
    engine::Color color = engine::Color::white();
    bool lookingLeft = false;
    bool rexpawned_ = false;
    bool serching = true;
    float lastTimeDamageProvoked = -1000;
    std::string currentAnimation;
    static constexpr engine::Vector3 QuaternionLeftFlip{0, 180, 0};

    float Damage() const { return damage; }
    void SetDamage(float d) { damage = d; }
    float RepeatDamageTime() const { return repeatDamageTime; }
    void SetRepeatDamageTime(float t) { repeatDamageTime = t; }
    void SetLife(float l) { life = l; }
    engine::SkeletonAnimation* Skeleton() const { return skeleton_; }

    // --- IMob ---
    bool rexpawned() const override { return rexpawned_; }
    void TakeDamage(float d) override;
    void OnDeath() override;
    float Life() const override { return life; }

    // Readies a released minion; layer is its draw order.
    void Reset(int layer);
    // Zombies this minion has killed... hits dealt (tests and the run's summary).
    int hits = 0;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider* other) override;
    void OnTriggerStay2D(engine::Collider* other) override;
    void OnTriggerExit2D(engine::Collider* other) override;

private:
    void Dress();
    void SetAnimation(int track, std::string_view name, bool loop);
    void Face(float x);
    void SetLooking(bool left);
    void WallFlip();
    void Melee(engine::Collider* other);
    void OnComplete(engine::TrackEntry& entry);
    engine::SkeletonAnimation* skeleton_ = nullptr;
    engine::Rigidbody2D* body_ = nullptr;
    engine::GameObject* wallTouched_ = nullptr;
};

} // namespace game
