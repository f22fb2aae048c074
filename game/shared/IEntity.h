#pragma once
// What the player and the zombies offer to anything that hurts or heals them.
#include "engine/Math.h"
#include "game/shared/EventArgs.h"

namespace game {

class IWeapon;

class IEntity {
public:
    virtual void TakeDamage(engine::Vector2 location, float damage,
                            WeaponTypes lastDamageCausedBy) = 0;
    virtual void Heal(float quantity) = 0;
    virtual void SetWeapon(IWeapon* weapon) = 0;
    // True from the entity's death until it is recycled: no longer a target for shots and
    // explosions (a zombie's IsDying()).
    virtual bool IsDying() const { return false; }
    // The death animation has started (a zombie's `dead`; the spray cone tests this one).
    virtual bool isDead() const { return IsDying(); }

protected:
    ~IEntity() = default;
};

class IHealthEvents {
public:
    virtual engine::HandlerId AddOnDamageTaken(GameHandler<HealthEventArgs> handler) = 0;
    virtual void RemoveOnDamageTaken(engine::HandlerId id) = 0;
    virtual engine::HandlerId AddOnHealed(GameHandler<HealthEventArgs> handler) = 0;
    virtual void RemoveOnHealed(engine::HandlerId id) = 0;

protected:
    ~IHealthEvents() = default;
};

} // namespace game
