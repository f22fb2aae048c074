#pragma once
// Bullet trails (tracers) of the hit-scan weapons: a fixed pool of trail objects made when the
// manager first wakes (the template entry and poolCount copies, all inactive). A shot takes
// the first free trail, starts it at the current weapon's muzzle and pushes it along the
// street; the trail comes back once it has flown past the weapon's range (TrailScript). With
// every trail in flight a shot shows none. One per game scene; main thread only.
#include "engine/Object.h"
#include "game/shared/Enums.h"

#include <string>
#include <vector>

namespace game {

class IShooter;

class TrailManager : public engine::Component {
public:
    // The live manager: set at construction, cleared when that one is destroyed.
    static inline TrailManager* instance = nullptr;
    static TrailManager* Get() { return instance; }
    TrailManager() { instance = this; }
    ~TrailManager() override;

    // --- designer values ---
    // Free trails; the scene puts the trail object made from `trailTemplate` here.
    std::vector<engine::GameObject*> TrailsPool;
    // The template the copies are made from.
    std::string trailTemplate = "Trail";
    // Copies made when the manager first wakes.
    int poolCount = 20;
    // Horizontal push of a trail.
    float force = 1600;
    // Range of the random vertical push.
    float heightOffset = 1;
    // The object whose children are the weapons' muzzle points, in WeaponTypes order.
    engine::GameObject* playerSkeleton = nullptr;
    // Who shoots; none: the run controller's player.
    IShooter* shooter = nullptr;

    // --- state ---
    std::vector<engine::GameObject*> weaponBones;

    // One trail from the current weapon's muzzle, pushed the way the shooter looks, with a
    // random vertical push when haveARandomHeight. Nothing when every trail is in flight.
    void ShootTrail(bool haveARandomHeight);
    // Where a trail of this weapon starts, from its muzzle point.
    static engine::Vector3 StartPoint(engine::Vector3 muzzle, WeaponTypes weapon, bool looksLeft);
    // A trail that has flown its course: stopped, deactivated and free again.
    void Return(engine::GameObject* trail);
    // Trails in the scene, free or flying (the template and its copies).
    int trailCount() const { return static_cast<int>(all_.size()); }
    IShooter* Shooter() const;

    // Called once at first activation: collects the muzzle points and makes the copies.
    void Awake() override;

private:
    std::vector<engine::GameObject*> all_;
};

} // namespace game
