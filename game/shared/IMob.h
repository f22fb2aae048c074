#pragma once
// A minion of the player (tagged "Mob"), as the zombies that fight it see it.
namespace game {

class IMob {
public:
    // The minion has come out and may be fought (MobAi.rexpawned).
    virtual bool rexpawned() const = 0;
    virtual void TakeDamage(float damage) = 0;
    // Kills the minion at once.
    virtual void OnDeath() = 0;
    virtual float Life() const = 0;

protected:
    ~IMob() = default;
};

} // namespace game
