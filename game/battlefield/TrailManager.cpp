/*
 * Lends out trail objects from a fixed set, one per shot. Awake builds and hides them; ShootTrail
 * takes the front of TrailsPool, places it at the muzzle, pushes its Rigidbody2D and drops it from
 * the list; TrailScript watches the distance and calls Return, which puts it at the back.
 * TrailsPool holds the free trails, while all_ keeps those gathered at Awake for counting.
 */
#include "game/battlefield/TrailManager.h"

#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/battlefield/IShooter.h"
#include "game/battlefield/MuzzlePoints.h"
#include "game/battlefield/TrailScript.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// On the "Foreground" layer, order 2, inactive and tied to its manager.
void Prepare(engine::GameObject* trail, TrailManager* manager) {
    std::vector<engine::Renderer*> renderers;
    trail->GetComponentsInChildren(renderers, true);
    for (engine::Renderer* r : renderers) {
        r->sortingLayer = engine::SortingLayer::Foreground;
        r->sortingOrder = 2;
    }
    // Without this link the script's Update does nothing, and the trail would never come back.
    if (auto* script = trail->GetComponent<TrailScript>())
        script->manager = manager;
    trail->SetActive(false);
}

} // namespace

TrailManager::~TrailManager() {
    if (instance == this)
        instance = nullptr;
}

IShooter* TrailManager::Shooter() const {
    return shooter ? shooter : RunPlayerShooter::OfRun();
}

void TrailManager::Awake() {
    CollectMuzzlePoints(playerSkeleton, weaponBones);
    // A negative poolCount counts as 0 here, since cast to size_t it would ask for a huge reserve.
    const size_t total = TrailsPool.size() + static_cast<size_t>(std::max(poolCount, 0));
    TrailsPool.reserve(total);
    all_.reserve(total);
    // With neither a scene trail nor a template the pool stays empty and shots show no trail; a
    // scene trail whose template can't be copied throws below.
    if (!TrailsPool.empty() || engine().HasTemplate(trailTemplate))
        for (int i = 0; i < poolCount; ++i) {
            engine::GameObject* copy = engine().Instantiate(trailTemplate, {}, transform());
            if (!copy)
                throw engine::GameError("TrailManager: no template \"" + trailTemplate + "\"");
            TrailsPool.push_back(copy);
        }
    // Every entry, the template included, starts hidden: a copy left active would sit at the
    // origin for the whole run.
    for (engine::GameObject* t : TrailsPool) {
        Prepare(t, this);
        all_.push_back(t);
    }
}

// Adjusts the muzzle point per weapon: a pistol muzzle at (3, 1) looking left starts at (3.2,
// 1.22), slightly behind the shot. Types not listed, such as the shotgun, start at the muzzle
// itself.
engine::Vector3 TrailManager::StartPoint(engine::Vector3 p, WeaponTypes weapon, bool looksLeft) {
    switch (weapon) {
    case WeaponTypes::Pistol:
        p.y += 0.22f;
        p.x += looksLeft ? 0.2f : -0.2f;
        break;
    case WeaponTypes::DoublePistol:
        p.x += 0.5f;
        p.y += 0.1f;
        break;
    case WeaponTypes::Desintegrator:
    case WeaponTypes::Sniper:
        p.y += 0.2f;
        break;
    case WeaponTypes::Uzi:
        p.y -= 0.025f;
        p.x += looksLeft ? 0.15f : -0.15f;
        break;
    default:
        break;
    }
    return p;
}

void TrailManager::ShootTrail(bool haveARandomHeight) {
    if (TrailsPool.empty())
        return;
    engine::GameObject* trail = TrailsPool.front();
    IShooter* s = Shooter();
    const bool left = s && s->LooksLeft();
    const WeaponTypes weapon = s ? s->CurrentWeaponType() : WeaponTypes::Pistol;
    const engine::Vector3 origin = s ? s->ShooterPosition() : transform()->position();

    trail->SetActive(true);
    if (weaponBones.empty())
        CollectMuzzlePoints(playerSkeleton, weaponBones);
    const engine::Vector3 start =
        StartPoint(MuzzlePosition(weaponBones, playerSkeleton, weapon, origin), weapon, left);
    trail->transform()->SetPosition(start);
    // The drawing trails behind the shot, whichever way it flies.
    engine::Vector3 scale = trail->transform()->localScale();
    // fabs drops the sign left by the last flight, so a reused trail with x scale -1 shot to the
    // right gets 1.
    scale.x = left ? -std::fabs(scale.x) : std::fabs(scale.x);
    trail->transform()->SetLocalScale(scale);
    // The flown distance is measured from the shooter, not from the muzzle where the trail
    // appears.
    if (auto* script = trail->GetComponent<TrailScript>())
        script->startingPosition = origin;
    if (auto* body = trail->GetComponent<engine::Rigidbody2D>()) {
        const float y =
            haveARandomHeight ? engine().random().Range(-heightOffset, heightOffset) : 0;
        body->AddForce({left ? -force : force, y});
    }
    TrailsPool.erase(TrailsPool.begin());
}

// The search keeps a second call from listing a trail twice, which would let a later shot take one
// still in flight.
void TrailManager::Return(engine::GameObject* trail) {
    if (!trail || std::find(TrailsPool.begin(), TrailsPool.end(), trail) != TrailsPool.end())
        return;
    // A reused trail must not keep its last flight's speed: pushed the other way it would
    // stand still and never come back.
    if (auto* body = trail->GetComponent<engine::Rigidbody2D>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    TrailsPool.push_back(trail);
    trail->SetActive(false);
}

} // namespace game
