#pragma once
// The spray's damage cone: a trigger in front of the player, armed during the first three
// frames of each spray puff, which damages each zombie collider once per puff.
#include "engine/Engine.h"
#include "game/shared/EventArgs.h"

#include <vector>

namespace engine {
class Collider;
class FrameAnimator;
} // namespace engine

namespace game {

class IWeaponHolder;

class SprayCOl : public engine::Component {
public:
    static constexpr int kMaxTouched = 64;
    // The object carrying the spray's sprite-frame animator (the spray's muzzle).
    engine::GameObject* sprayBone = nullptr;
    engine::FrameAnimator* spray = nullptr;
    bool Firing = false;
    // Colliders already hit by the current puff.
    std::vector<engine::Collider*> touchedEnemyes;
    engine::Vector3 tempVec3;
    // The player it belongs to; its parent's IWeaponHolder when not set.
    IWeaponHolder* player = nullptr;
    // Half the distance between the cone's centre and the player's, in front.
    float offsetX = 1.7f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider* other) override;

private:
    void onGameEnd(Sender sender, const EventArgs& e);
    void SetArmed(bool armed);
    engine::Collider* collider_ = nullptr;
    engine::HandlerId gameEndId_ = 0;
};

} // namespace game
