#pragma once
// A small life bar that follows the player's damage and heal events: the fill turns from
// green (100 health) to red (0) and its width follows the health, as a fraction of the width
// it had when the bar started (the bar reads health on a scale of 100). The run controller's
// own life bar (its healthBar fill) is a separate, second bar. Main thread only.
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/hud/Subscription.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IEntity.h"

namespace game {

class HealthBar : public engine::Component {
public:
    static constexpr engine::Color FullColor{0, 1, 0, 1};
    static constexpr engine::Color EmptyColor{1, 0, 0, 1};

    // The player (its health events).
    IHealthEvents* Player = nullptr;
    // The fill's renderer (a sprite, shape or UI image): its colour and its object's scale.
    engine::Component* Fill = nullptr;
    // The fill's scale when the bar started.
    engine::Vector3 fillScale{1, 1, 1};

    // Handlers of the player's OnDamageTaken and OnHealed (the same for both).
    void OnDamageTaken(Sender source, const HealthEventArgs& args);
    void OnHealed(Sender source, const HealthEventArgs& args);

    // Subscribes to the player and records the fill's scale.
    void Start() override;
    void OnDestroy() override;

private:
    void Show(float health);
    Subscription damage_, heal_;
};

} // namespace game
