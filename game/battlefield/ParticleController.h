#pragma once
// Muzzle particle bursts of the weapons (the shotgun's blast, the disintegrator's flash): four
// particle systems filled at load, one per facing for ordinary weapons and one per facing for
// the shotgun; a burst moves the chosen system to the current weapon's muzzle and emits into
// it. Nothing is created per shot. One per game scene; main thread only.
#include "engine/Object.h"
#include "game/shared/Enums.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

namespace game {

class IShooter;

class ParticleController : public engine::Component {
public:
    // The live controller: set at construction, cleared when that one is destroyed.
    static inline ParticleController* instance = nullptr;
    static ParticleController* Get() { return instance; }
    ParticleController() { instance = this; }
    ~ParticleController() override;

    // --- designer values ---
    // Indexed by SystemIndex: 0 looking left, 1 looking right, 2 and 3 the same for the
    // shotgun.
    std::vector<engine::ParticleSystem*> particles;
    // Optional smoke emitted alongside each system (same index), smokeShare of the burst.
    std::vector<engine::ParticleSystem*> smoke;
    float smokeShare = 0.15f;
    // The object whose children are the weapons' muzzle points, in WeaponTypes order.
    engine::GameObject* playerSkeleton = nullptr;
    // Who shoots; none: the run controller's player.
    IShooter* shooter = nullptr;

    // --- state ---
    std::vector<engine::GameObject*> weaponBones;
    // Particles of the latest burst.
    int emissionamount = 0;
    // A burst has been emitted and not stopped.
    bool alive = false;

    // One burst of amount particles at the current weapon's muzzle plus offset (depth 0).
    // Called by a weapon when it fires.
    void ShootPartilce(engine::Vector3 offset, int amount);
    // 1 looking right, 0 left, plus 2 for the shotgun.
    static int SystemIndex(bool looksLeft, WeaponTypes weapon);

    // Called once at first activation: collects the muzzle points.
    void Awake() override;

private:
    IShooter* Shooter() const;
};

} // namespace game
