/*
 * Turns a fire request into damage, effects and news for the holder. Attach links the weapon to
 * its holder, which supplies facing, body centre and muzzles; with none, shots go right from the
 * weapon's own position. Fire checks the rate and ammo, then either damages along a ray at once or
 * launches a projectile from the pool. A ray weapon that is automatic leaves Firing set, and
 * Update keeps calling Fire while it stays so.
 */
#include "game/weapons/Weapon.h"

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FrameAnimation.h"
#include "game/battlefield/ParticleController.h"
#include "game/battlefield/TrailManager.h"
#include "game/run/GameController.h"
#include "game/shared/IWeaponEffects.h"
#include "game/shared/IWeaponHolder.h"
#include "game/weapons/BoneFollower.h"
#include "game/weapons/BoneSwitcher.h"
#include "game/weapons/Casing.h"
#include "game/weapons/CasingPool.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ProjectilePool.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStats.h"

#include <cmath>

namespace game {

namespace {

// The scene's muzzle bursts and tracers: a stand-in registered through the shared interface
// first (practice scenes, tests), else the battlefield's own.
void Particles(engine::Vector3 offset, int amount) {
    if (IParticleController* p = IParticleController::Instance())
        p->ShootPartilce(offset, amount);
    else if (ParticleController* pc = ParticleController::Get())
        pc->ShootPartilce(offset, amount);
}

void Trail(bool randomHeight) {
    if (ITrailManager* t = ITrailManager::Instance())
        t->ShootTrail(randomHeight);
    else if (TrailManager* tm = TrailManager::Get())
        tm->ShootTrail(randomHeight);
}

// Brings the muzzle up to date through its BoneFollower before handing it back, because the
// callers place a projectile or an effect there straight away.
engine::GameObject* Follow(engine::GameObject* muzzle) {
    if (muzzle)
        if (auto* f = muzzle->GetComponent<BoneFollower>())
            f->Follow();
    return muzzle;
}

} // namespace

WeaponStats* Weapon::WeaponStats() {
    if (!weaponStats)
        weaponStats = GetComponent<game::WeaponStats>();
    return weaponStats;
}

WeaponTypes Weapon::WeaponType() {
    game::WeaponStats* s = WeaponStats();
    return s ? s->type : WeaponTypes::Pistol;
}

// The const readers use just the cached pointer and do not search for the component. Until
// WeaponStats() has found it they answer with defaults: 0 ammo, range 10 and Pistol.
float Weapon::StatsAmmo() const {
    return weaponStats ? weaponStats->ammo : 0.0f;
}

float Weapon::StatsRange() const {
    return weaponStats ? weaponStats->range : 10.0f;
}

WeaponTypes Weapon::StatsType() const {
    return weaponStats ? weaponStats->type : WeaponTypes::Pistol;
}

void Weapon::Attach(engine::Transform* holder) {
    player = holder;
    playerScript = holder ? holder->gameObject()->GetComponent<IWeaponHolder>() : nullptr;
    // Clearing this keeps automatic fire begun under one holder from carrying on under the next.
    Firing = false;
}

void Weapon::SetAmmo(float value) {
    ammo = value;
    if (playerScript)
        playerScript->InformAmmoChanged(ammo);
}

bool Weapon::holderLooksLeft() const {
    return playerScript && playerScript->HolderLooksLeft();
}

engine::Vector2 Weapon::buildRange() {
    const float r = WeaponStats() ? WeaponStats()->range : 0.0f;
    // The sign carries the facing: a range of 10 gives {-10, 0} to the left and {10, 0} to the
    // right.
    return {holderLooksLeft() ? -r : r, 0};
}

void Weapon::SetSizeOfTheLAzer(float x, float y) {
    WeaponController* wc = WeaponController::Get();
    if (!wc || !wc->RayContained)
        return;
    engine::Transform* t = wc->RayContained->transform();
    const engine::Vector3 s = t->localScale();
    t->SetLocalScale({x, y, s.z});
}

void Weapon::Update() {
    // Calling this on every frame is fine because Fire itself refuses shots that come before the
    // interval has passed.
    if (Firing && WeaponStats() && WeaponStats()->automatic)
        Fire(false);
}

// Returns true once a shot has been spent, even if no projectile was free to launch. A false
// result leaves the ammo and the shot clock as they were.
bool Weapon::Fire(bool doublePistolShot) {
    game::WeaponStats* stats = WeaponStats();
    if (!stats)
        return false;
    const WeaponTypes type = stats->type;
    const double now = engine().time().time;
    // rateOfFire is the least time between shots, and a double pistol shot needs half of it: 0.4
    // seconds becomes 0.2.
    const float limit = doublePistolShot ? stats->rateOfFire * 0.5f : stats->rateOfFire;
    if (now - lastShootTime < limit)
        return false;
    if (type != WeaponTypes::Spray && ammo < 1)
        return false;

    // The time and ammo are committed before any effect runs, so the holder is told the count left
    // after this shot.
    lastShootTime = now;
    if (type != WeaponTypes::Spray)
        ammo -= 1;
    if (playerScript)
        playerScript->InformAmmoChanged(ammo);

    bool animate = true;
    if (RaycastBased) {
        switch (type) {
        case WeaponTypes::Shotgun:
            Particles(holderLooksLeft() ? engine::Vector3(0.5f, 0.1f, 0)
                                        : engine::Vector3(-0.5f, 0.1f, 0),
                      200);
            break;
        case WeaponTypes::Uzi:
        case WeaponTypes::Rifle:
            Trail(true);
            break;
        case WeaponTypes::Desintegrator:
            DeathRay();
            break;
        case WeaponTypes::Spray:
            break;
        default:
            Trail(false);
            break;
        }
        // The spray casts no ray because its damage comes from the trigger in SprayCOl.
        if (type != WeaponTypes::Spray)
            HitScan(stats->damage, stats->maxPenetration);
        // This is what starts automatic fire: the first accepted shot sets the flag and Update
        // repeats it. The projectile branch does not touch the flag.
        Firing = stats->automatic;
        if (stats->spawnsCasings)
            EjectCasing();
    } else {
        animate = false;
        ProjectilePool* pool = nullptr;
        // The controller's pointer is cast to the concrete pool because Obtain is needed here. If
        // that yields nothing, the scene is searched for one.
        if (GameController* gc = GameController::Get())
            pool = dynamic_cast<ProjectilePool*>(gc->ProjectilePool);
        if (!pool)
            pool = engine().FindObjectOfType<ProjectilePool>();
        // No free projectile of the kind: the shot is spent, the rest of it cannot happen.
        if (engine::GameObject* go = pool ? pool->Obtain(ProjectileType) : nullptr) {
            auto* p = go->GetComponent<Projectile>();
            // Prepare comes first so the template's scale is saved before the launch. Position and
            // damage must also be set before SetSpeed, which activates the object; a contact right
            // after that would otherwise use values from its last flight.
            p->Prepare();
            // The start point falls back in steps: the right-hand muzzle if there is one, else the
            // player's position, else the weapon's own.
            engine::Vector3 at = player ? player->position() : transform()->position();
            if (playerScript)
                if (engine::GameObject* muzzle = Follow(playerScript->MuzzleOf(false, type)))
                    at = muzzle->transform()->position();
            at += engine::Vector3(0, 0.15f, 0);
            go->transform()->SetPosition({at.x, at.y, go->transform()->position().z});
            p->SetDamage(stats->damage);
            p->SetSpeed(player ? player->gameObject() : nullptr);
            animate = true;
        }
    }

    if (animate) {
        // A double pistol shot leaves the holder's fire animation alone and plays the left hand's
        // muzzle flash instead of the right's.
        if (!doublePistolShot && playerScript)
            playerScript->setFireAnimation();
        PlayMuzzle(doublePistolShot);
    }
    // Ammo drops by exactly 1 a shot, so a whole starting count lands on 0 and this comparison
    // holds.
    if (ammo == 0 && playerScript)
        playerScript->SetCanShoot(false);
    return true;
}

void Weapon::HitScan(float damage, int maxPenetration) {
    const engine::Vector2 dir = holderLooksLeft() ? LEFT : engine::Vector2{1, 0};
    const engine::Vector2 center =
        playerScript ? playerScript->BodyCenter() : engine::Vector2(transform()->position());
    // The ray starts 0.4 units in front of the body's centre, on the side the holder faces.
    position2d = center + dir * 0.4f;
    direction = dir;
    engine::PhysicsModule* physics = engine::PhysicsModule::Of(engine());
    if (!physics) {
        lastRayHits_ = 0;
        return;
    }
    const int n = physics->RaycastAll(position2d, dir, WeaponStats()->range, hits_, EnemyLayerMask);
    lastRayHits_ = n;
    int damaged = 0;
    const WeaponTypes type = WeaponType();
    // Penetration counts zombies actually damaged, not ray hits. With maxPenetration 2 and hits on
    // a wall, a dying zombie and three live ones, the first two live ones in the list are damaged
    // and the loop ends.
    for (int i = 0; i < n && damaged < maxPenetration; ++i) {
        const engine::RaycastHit& hit = hits_[static_cast<size_t>(i)];
        engine::GameObject* go = hit.gameObject();
        if (!go || !go->CompareTag(TagName(Tags::Enemy)))
            continue;
        IEntity* zombie = go->GetComponentInParent<IEntity>();
        if (!zombie || zombie->IsDying())
            continue;
        zombie->TakeDamage(hit.point, damage, type);
        ++damaged;
    }
}

void Weapon::EjectCasing() {
    CasingPool* pool = CasingPool::Get();
    if (!pool || !player)
        return;
    engine::GameObject* go = pool->Obtain();
    auto* casing = go ? go->GetComponent<Casing>() : nullptr;
    if (!casing)
        return;
    // The launch point is not mirrored. Facing left uses it as it is, and facing right shifts its
    // x by plusCassingRightOffset.
    const engine::Vector3 p = player->position();
    if (holderLooksLeft())
        casing->Launch(p + cassingLaunchPoint, false, WeaponType());
    else
        casing->Launch(
            {p.x + cassingLaunchPoint.x + plusCassingRightOffset, p.y + cassingLaunchPoint.y, p.z},
            true, WeaponType());
}

// Handles just the look of the ray; Fire calls HitScan afterwards for the damage. With no
// controller or beam this returns early and the damage is still dealt.
void Weapon::DeathRay() {
    WeaponController* wc = WeaponController::Get();
    if (!wc || !wc->LaserOfDeathRay)
        return;
    engine::Transform* beam = wc->LaserOfDeathRay->transform();
    engine::Vector3 scale = beam->localScale();
    if (holderLooksLeft()) {
        Particles({1, 0.3f, 0}, 200);
        // Taking the absolute value first makes the result independent of the last shot's side: 2
        // and -2 both become -2 here, where a plain negation would flip the beam on each shot.
        scale.x = -std::fabs(scale.x);
    } else {
        Particles({-1, 0.3f, 0}, 200);
        scale.x = std::fabs(scale.x);
    }
    beam->SetLocalScale(scale);
    if (beam->childCount() > 0)
        if (auto* walk = beam->GetChild(0)->gameObject()->GetComponent<IColorWalk>())
            walk->SetFadding(true);
}

void Weapon::PlayMuzzle(bool leftHand) {
    if (!playerScript || !shootAnimation)
        return;
    engine::GameObject* muzzle = Follow(playerScript->MuzzleOf(leftHand, WeaponType()));
    auto* anim = muzzle ? muzzle->GetComponent<engine::FrameAnimator>() : nullptr;
    if (!anim)
        return;
    // A scale of 0 means the animation sets no size of its own, so the muzzle keeps its current
    // one.
    if (shootAnimation.scale != 0)
        muzzle->transform()->SetLocalScale({shootAnimation.scale, shootAnimation.scale, 1});
    anim->Play(shootAnimation.animation, 0);
}

} // namespace game
