#pragma once
// How one weapon shoots: the rate limit and ammunition, the hit-scan ray (every zombie on the
// line, nearest first, up to the stats' penetration) or a pooled projectile, the firing and
// muzzle animations, shell casings and the shot's visuals. One per weapon object; the player
// equips it with Attach.
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/battlefield/AnimationSet.h"
#include "game/shared/IWeapon.h"

#include <array>

namespace game {

class IWeaponHolder;
class WeaponStats;

class Weapon : public engine::Component, public IWeapon {
public:
    static constexpr engine::Vector2 LEFT{-1, 0};
    // Hits one ray collects at most; further ones are dropped (nearest first).
    static constexpr int kMaxRayHits = 64;

    // --- designer values ---
    // Two shot sounds, one picked at random per shot.
    engine::ClipRef FireSound1, FireSound2;
    // The muzzle animation, played on the muzzle object of this weapon's type.
    AnimationSet shootAnimation;
    float Volume = 1; // not read
    // Kind launched when not hit-scan.
    game::ProjectileType ProjectileType = game::ProjectileType::None;
    // Layers the hit-scan ray tests (layers 0 and 3).
    uint32_t EnemyLayerMask = 9;
    bool RaycastBased = true;
    bool debugRayCast = true; // not read
    // Extra x of the casing ejection point when facing right.
    float plusCassingRightOffset = 0;
    // Casing ejection point relative to the holder.
    engine::Vector3 cassingLaunchPoint{0.52f, 1.9f, 0};

    // Scratch values, not read.
    engine::Vector2 position2d, direction, range;
    engine::Vector3 tempVec3, tempVec32;
    float rotation = 0;
    int shotsInSecond = 0;

    // --- holder and state ---
    engine::Transform* player = nullptr;
    IWeaponHolder* playerScript = nullptr;
    game::WeaponStats* weaponStats = nullptr;
    // Shots left.
    float ammo = 0;
    // Automatic fire is on.
    bool Firing = false;
    // Game time of the last shot. Starts far in the past so that a scene entered within one
    // shot interval of the engine's start can fire at once.
    double lastShootTime = -1e9;

    // --- operations ---
    // One shot; true when a shot was made (see the .cpp for the steps).
    bool Fire(bool doublePistolShot);
    // holder ← player, its IWeaponHolder; automatic fire off.
    void Attach(engine::Transform* holder);
    void SetAmmo(float value) override;
    // The stats on this object, looked up on first use.
    game::WeaponStats* WeaponStats();
    WeaponTypes WeaponType();
    const engine::ClipRef& FireSound() const { return FireSound1; }
    // (±range, 0), negative when the holder looks left.
    engine::Vector2 buildRange();
    // x and y local scale of the controller's RayContained beam.
    void SetSizeOfTheLAzer(float x, float y);

    // IWeapon
    float StatsAmmo() const override;
    WeaponTypes StatsType() const override;
    // The stats' hit-scan length.
    float StatsRange() const override;

    // Each frame: an automatic weapon that is firing shoots again (the rate limit paces it).
    void Update() override;

    // The last hit-scan ray's hits (for tests and the practice overlay).
    int lastRayHits() const { return lastRayHits_; }

private:
    void HitScan(float damage, int maxPenetration);
    void LaunchProjectile();
    void EjectCasing();
    void DeathRay();
    void PlayMuzzle(bool leftHand);
    bool holderLooksLeft() const;

    std::array<engine::RaycastHit, kMaxRayHits> hits_{};
    int lastRayHits_ = 0;
};

} // namespace game
