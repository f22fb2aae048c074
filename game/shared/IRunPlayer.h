#pragma once
// What the run controller uses of the player character.
#include "game/shared/IEntity.h"

namespace engine {
class Component;
}

namespace game {

class IRunPlayer : public IEntity {
public:
    // Button handlers. MoveLeft with a released button stops all horizontal movement.
    virtual void MoveLeft(Sender sender, const ButtonEventArgs& e) = 0;
    virtual void MoveRight(Sender sender, const ButtonEventArgs& e) = 0;
    virtual void Fire(Sender sender, const ButtonEventArgs& e) = 0;
    virtual void PickItem(Sender sender, const ButtonEventArgs& e) = 0;

    virtual GameEvent<CounterChangeEventArgs>& OnAmmoChanged() = 0;
    virtual GameEvent<PickupButtonChangeEventArgs>& OnPickupButtonStateChange() = 0;

    // Applies the selected character's speed stat.
    virtual void SetSpeed() = 0;
    virtual bool isNearDeath() const = 0;
    virtual bool isUndamaged() const = 0;
    virtual float health() const = 0;
    virtual float MaxHealth() const = 0;
    // The run is lost for the character (its `dead` flag). A player that does not keep the
    // flag reads as dead once its health is gone.
    virtual bool IsDead() const { return health() <= 0; }
    // Developer builds only (the debug keys).
    virtual void SetHealth(float health) = 0;
    // The player's skeleton-animation component, dressed by the skin manager.
    virtual engine::Component* skeleton() = 0;
    // The next death skips the continue offer.
    virtual void SetForceDeath(bool force) = 0;
    // The weapon in hand, or nullptr.
    virtual IWeapon* GetWeapon() = 0;
    virtual void SetAllToSexyState() = 0;
    // The monster form of a special attack is active.
    virtual bool isTransformed() const { return false; }

protected:
    ~IRunPlayer() = default;
};

} // namespace game
