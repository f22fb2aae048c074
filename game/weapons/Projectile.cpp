/*
 * Carries a shot from launch through impact and back to its pool. The launching side calls
 * Prepare, places the object, sets the damage and then calls SetSpeed, which activates it and sets
 * it moving. A trigger contact, or the lifetime clock in Update, ends the flight through
 * ImpactEffects and selfDestruct. The pool's Free then calls Reset, which undoes what the impact
 * changed on the body and sprite so the same object can be launched again.
 */
#include "game/weapons/Projectile.h"

#include "engine/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/FrameAnimation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/run/GameController.h"
#include "game/shared/IEntity.h"
#include "game/shared/IWeaponHolder.h"
#include "game/weapons/ArmsSound.h"
#include "game/weapons/ProjectilePool.h"

#include <array>
#include <cmath>

namespace game {

namespace {

constexpr std::string_view kReturn = "selfDestruct";

// flipX is reached through two separate renderer classes, so each is tried in turn; a null pointer
// or another kind of renderer fails both casts and is left unchanged.
void SetFlip(engine::Renderer* r, bool flip) {
    if (auto* s = dynamic_cast<engine::SpriteRenderer*>(r))
        s->flipX = flip;
    else if (auto* sh = dynamic_cast<engine::ShapeRenderer*>(r))
        sh->flipX = flip;
}

// The collider that was hit may belong to a child object, so the entity is looked for up the
// hierarchy.
IEntity* ZombieOf(engine::GameObject* go) {
    return go ? go->GetComponentInParent<IEntity>() : nullptr;
}

} // namespace

void Projectile::Awake() {
    body_ = GetComponent<engine::Rigidbody2D>();
    circle_ = GetComponent<engine::CircleCollider2D>();
    sprite_ = GetComponent<engine::Renderer>();
    particles_ = GetComponent<engine::ParticleSystem>();
    // The lookup by the Renderer base class can return the particle system itself. Dropping the
    // second pointer then keeps ImpactEffects from treating one component as both sprite and
    // particles.
    if (particles_ == sprite_)
        particles_ = nullptr;
    animator_ = GetComponent<engine::Animator>();
}

void Projectile::Start() {
    Prepare();
}

void Projectile::Prepare() {
    if (Trail)
        Trail->SetActive(true);
    // Taken once: a launch facing right mirrors the drawing, not the scale, so the saved
    // scale stays the template's.
    if (!prepared_)
        startingScale = transform()->localScale();
    prepared_ = true;
    if (sprite_)
        sprite_->sortingLayer = engine::SortingLayer::Foreground;
    if (explosionAnimation) {
        // The explosion grows with the damage range: a range of 3 and a template scale of 1 give 3
        // + 1 + 1 = 5 on both axes.
        const float s = ExplosionRange + startingScale.x + 1;
        explosionAnimation->transform()->SetLocalScale({s, s, 0});
    }
}

void Projectile::SetFacing(bool right) {
    // Drawn pointing left; facing right is the 180-degree turn about the vertical axis.
    facingRight_ = right;
    SetFlip(sprite_, right);
}

void Projectile::SetSpeed(engine::GameObject* playerObject) {
    gameObject()->SetActive(true);
    // The trail stays on in flight (the start-up step has just shown it).
    if (!body_)
        body_ = GetComponent<engine::Rigidbody2D>();
    if (!body_)
        return;
    // Saved at launch because ImpactEffects sets a grenade's gravity to 0 and Reset needs the old
    // value to put back.
    gravityScale = body_->gravityScale();
    auto* holder = playerObject ? playerObject->GetComponent<IWeaponHolder>() : nullptr;
    const bool left = holder ? holder->HolderLooksLeft() : false;
    const float dir = left ? -1.0f : 1.0f;
    float v = 0;
    // The shot inherits the player's horizontal speed. A player moving at -5 and facing left
    // launches a speed 20 shot at -25; facing right while still moving at -5, the shot gets 15.
    if (playerObject)
        if (auto* rb = playerObject->GetComponent<engine::Rigidbody2D>())
            v = rb->velocity().x;
    engine::Random& rnd = engine().random();
    if (forceBased) {
        // Setting the velocity first clears the motion left from an earlier flight, so the force
        // acts on a known start: the player's sideways speed and no vertical speed.
        body_->SetVelocity({v, 0});
        body_->AddForce({dir * force.x, force.y});
        rotationSpeed = dir * rnd.Range(rotationSpeed - 20, rotationSpeed + 20);
        body_->SetAngularVelocity(rotationSpeed);
        SetFacing(!left);
    } else {
        body_->SetVelocity({v + dir * speed, 0});
        transform()->SetRotation(0);
        SetFacing(!left);
    }
    // This comes after the straight launch has set the angle to 0, which would otherwise wipe out
    // the random start angle. The Vampire's shot is left out and keeps its launch orientation;
    // missing save data counts as skin 0.
    if (Type == ProjectileType::Special) {
        GameController* gc = GameController::Get();
        const int skin = gc && gc->saveData ? gc->saveData->skin() : 0;
        if (skin != static_cast<int>(CharacterType::Vampire)) {
            transform()->SetRotation(transform()->rotation() +
                                     static_cast<float>(rnd.Range(0, 360)));
            body_->SetAngularVelocity(rotationSpeed);
        }
    }
    alive = true;
    fired = true;
}

void Projectile::Update() {
    // The clock runs just for shots with Life set, and stops at impact because alive is cleared
    // there.
    if (!alive || !Life)
        return;
    timeAlive += engine().time().deltaTime;
    if (timeAlive > LifeDuration) {
        ImpactEffects();
        alive = false;
        // An expired shot goes back in this same frame, while an impact waits DurationAfterImpact
        // first.
        selfDestruct();
    }
}

void Projectile::OnTriggerEnter2D(engine::Collider* other) {
    if (!other)
        return;
    ++impacts;
    if (body_)
        body_->SetVelocity({0, 0});
    // An exploding shot gives the touched collider no damage here, since the rays in Explode deal
    // it; doing both could hurt the same zombie twice.
    if (RaycastBased) {
        Explode();
    } else if (other->gameObject()->CompareTag(TagName(Tags::Enemy))) {
        if (IEntity* zombie = ZombieOf(other->gameObject()))
            zombie->TakeDamage({0, 0}, damage, WeaponType);
    }
    ImpactEffects();
    alive = false;
    // The delay leaves time for the impact effects. Reset cancels this call by the same name, so
    // an old timer cannot pull back a projectile that has already been launched again.
    Invoke(kReturn, DurationAfterImpact, [this] { selfDestruct(); });
}

// Casts one horizontal ray to the right and one to the left. Both start at the projectile's x but
// at the fixed height ExplosionY, so the height of the impact does not change who is reached.
void Projectile::Explode() {
    engine::PhysicsModule* physics = engine::PhysicsModule::Of(engine());
    if (!physics)
        return;
    const engine::Vector2 c = circle_ && circle_->inWorld()
                                  ? circle_->bounds().center
                                  : engine::Vector2(transform()->position());
    const engine::Vector2 origin{c.x, ExplosionY};
    // Both casts write into this one buffer, so the right-hand hits must be dealt with before the
    // left ray overwrites them. struck keeps the objects already damaged for the second pass.
    std::array<engine::RaycastHit, kMaxExplosionHits> hits{};
    std::array<engine::GameObject*, kMaxExplosionHits> struck{};
    int struckCount = 0;
    const int right = physics->RaycastAll(origin, {1, 0}, ExplosionRange, hits, Targets);
    for (int i = 0; i < right; ++i) {
        engine::GameObject* go = hits[static_cast<size_t>(i)].gameObject();
        if (!go || !go->CompareTag(TagName(Tags::Enemy)))
            continue;
        IEntity* zombie = ZombieOf(go);
        if (!zombie || zombie->IsDying())
            continue;
        zombie->TakeDamage(hits[static_cast<size_t>(i)].point, damage, WeaponType);
        if (struckCount < kMaxExplosionHits)
            struck[static_cast<size_t>(struckCount++)] = go;
    }
    const int left = physics->RaycastAll(origin, LEFT, ExplosionRange, hits, Targets);
    for (int i = 0; i < left; ++i) {
        engine::GameObject* go = hits[static_cast<size_t>(i)].gameObject();
        if (!go || !go->CompareTag(TagName(Tags::Enemy)))
            continue;
        // A collider around the origin can be met by both rays. Objects damaged on the right are
        // skipped here, so the explosion does not hurt them again from the left.
        bool seen = false;
        for (int k = 0; k < struckCount && !seen; ++k)
            seen = struck[static_cast<size_t>(k)] == go;
        if (seen)
            continue;
        IEntity* zombie = ZombieOf(go);
        if (!zombie || zombie->IsDying())
            continue;
        zombie->TakeDamage(hits[static_cast<size_t>(i)].point, damage, WeaponType);
    }
}

void Projectile::ImpactEffects() {
    if (Trail)
        Trail->SetActive(false);
    if (animator_)
        animator_->SetTrigger("explode");
    if (explosionAnimation) {
        explosionAnimation->SetActive(true);
        if (auto* fa = explosionAnimation->GetComponent<engine::FrameAnimator>())
            fa->Play(0);
        if (auto* ps = explosionAnimation->GetComponent<engine::ParticleSystem>())
            ps->Play();
    }
    // The sprite is disabled while the object itself stays active for the delayed return; Reset
    // enables it again.
    if (sprite_)
        sprite_->SetEnabled(false);
    if (particles_)
        particles_->Stop();
    // Without gravity a grenade stays where it struck while its explosion plays, instead of
    // sinking.
    if (Type == ProjectileType::Grenade && body_)
        body_->SetGravityScale(0);
    if (body_)
        body_->SetAngularVelocity(0);
    ArmsSound::Play(explosionSound);
}

void Projectile::selfDestruct() {
    if (explosionAnimation)
        explosionAnimation->SetActive(false);
    if (SpawnSource) {
        // Free calls Reset and puts this projectile back on its list; the object is then
        // deactivated below and stays so until SetSpeed.
        SpawnSource->Free(this);
    } else {
        static constexpr std::array<const char*, 6> names = {"None",   "Bubble",    "Grenade",
                                                             "Rocket", "Invisible", "Special"};
        const auto t = static_cast<size_t>(Type);
        engine::Log::Info("Destroying Projectile: %s", t < names.size() ? names[t] : "?");
        engine().Destroy(gameObject());
    }
    gameObject()->SetActive(false);
    if (body_)
        body_->SetVelocity({0, 0});
}

void Projectile::Reset() {
    CancelInvoke(kReturn);
    timeAlive = 0;
    if (body_)
        body_->SetVelocity({0, 0});
    alive = false;
    // startingScale is {1, 1, 1} until the first Prepare has saved the template's own scale.
    transform()->SetLocalScale(startingScale);
    if (Type == ProjectileType::Grenade && body_)
        body_->SetGravityScale(gravityScale);
    if (sprite_)
        sprite_->SetEnabled(true);
}

void Projectile::Rotation() {
    // The target advances in steps of 20 and wraps past a full turn: 340 becomes 360, then 380,
    // which is set to 0.
    rotation += 20;
    if (rotation > 360)
        rotation = 0;
    const float t = engine::Mathf::Clamp01(10.0f * engine().time().deltaTime);
    const float cur = transform()->rotation();
    // The difference is folded into -180 to 180 so the turn takes the short way. From 350 to 20 it
    // is -330, which becomes 30; with a frame of 0.02 seconds t is 0.2, so the angle moves 6
    // degrees to 356.
    float delta = std::fmod(rotation - cur, 360.0f);
    if (delta > 180)
        delta -= 360;
    if (delta < -180)
        delta += 360;
    transform()->SetRotation(cur + delta * t);
}

} // namespace game
