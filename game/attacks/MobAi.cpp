/*
 * Runs a minion from its animation requests, trigger contacts and two timed actions. While
 * rexpawned_ is true, Update asks for the walk and sets the horizontal velocity each frame, walls
 * reverse it, and zombie contacts go to Melee, which limits its own rate. currentAnimation holds
 * the last requested name whatever its track, and both the movement and the filtering of repeated
 * requests depend on it. OnDeath clears rexpawned_, which stops walking and hitting at once, and a
 * delayed action then deactivates the object. Reset restores life and look but does not set
 * rexpawned_.
 */
#include "game/attacks/MobAi.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actions/Actions.h"
#include "game/zombies/EnemyAI.h"

namespace game {

using GameScripts::Utilities::Actions;

namespace {
// The attack has a track of its own, so the walk can be requested again on another track while the
// attack is playing.
constexpr int kIdleTrack = 0, kWalkTrack = 1, kDeathTrack = 2, kAttackTrack = 3;

MobAi* Find(uint64_t objectId) {
    engine::Engine* e = engine::Engine::TryGet();
    engine::GameObject* go = e ? e->FindById(objectId) : nullptr;
    return go ? go->GetComponent<MobAi>() : nullptr;
}

// The tag is read on the collider's own object, but the EnemyAI may sit on a parent, so colliders
// on a zombie's child objects count too.
EnemyAI* LivingZombie(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(TagName(Tags::Enemy)) ||
        !other->gameObject()->activeInHierarchy())
        return nullptr;
    auto* ai = other->gameObject()->GetComponentInParent<EnemyAI>();
    return ai && !ai->IsDying() ? ai : nullptr;
}
} // namespace

void MobAi::Awake() {
    // The life set before Awake becomes the value that Reset restores, replacing the field's
    // default.
    savedLife = life;
    currentAnimation.reserve(16);
    body_ = GetComponent<engine::Rigidbody2D>();
    skeleton_ = GetComponentInChildren<engine::SkeletonAnimation>();
    if (skeleton_ && skeleton_->valid())
        skeleton_->state().onComplete.Add<&MobAi::OnComplete>(this);
    Dress();
    transform()->SetLocalScale({Size, Size, 1});
    SetLooking(lookingLeft);
    SetAnimation(kIdleTrack, "quieto", true);
    // A random rate per minion keeps a group from moving in step.
    if (skeleton_)
        skeleton_->timeScale = engine().random().Range(0.9f, 1.2f);
}

void MobAi::Dress() {
    if (!skeleton_ || !skeleton_->valid())
        return;
    skeleton_->color = color;
    engine::Skeleton& s = skeleton_->skeleton();
    s.SetAttachment("socaloManoDerecha", "manoAbierta");
    s.SetAttachment("socaloManoIzquierda", "manoAbierta");
    s.SetAttachment("ojo", "ojo enojado");
    s.SetAttachment("ojo atras", "ojo enojado");
    s.SetAttachment("dedo", "");
    s.SetAttachment("socaloArmaDerecha", "");
    s.SetAttachment("socaloArmaIzquierda", "");
}

void MobAi::SetLooking(bool left) {
    lookingLeft = left;
    if (skeleton_ && skeleton_->valid())
        skeleton_->skeleton().flipX = left;
}

void MobAi::Reset(int layer) {
    if (skeleton_ && skeleton_->valid()) {
        // Clearing the tracks alone is not enough: with the old name still in currentAnimation,
        // SetAnimation could take the idle request for a repeat and skip it.
        skeleton_->state().ClearTracks();
        currentAnimation.clear();
        SetAnimation(kIdleTrack, "quieto", true);
        skeleton_->sortingOrder = layer;
        skeleton_->skeleton().SetToSetupPose();
    }
    serching = true;
    life = savedLife;
    wallTouched_ = nullptr;
    // Comes after SetToSetupPose, so the pose reset cannot undo the hands, eyes and emptied slots.
    // The facing is applied again for the same reason.
    Dress();
    SetLooking(lookingLeft);
}

void MobAi::SetAnimation(int track, std::string_view name, bool loop) {
    // Ignoring a repeated name lets Update request the walk each frame without restarting it.
    if (name == currentAnimation || !skeleton_ || !skeleton_->valid())
        return;
    currentAnimation.assign(name);
    skeleton_->state().SetAnimation(track, name, loop);
}

void MobAi::Update() {
    if (!rexpawned_)
        return;
    serching = true;
    // Read before the walk request, which overwrites the name. After a hit the minion therefore
    // stands still for one Update, and the next one gives it its speed again.
    const bool attackingNow = currentAnimation == "ataque";
    SetAnimation(kWalkTrack, "caminata", true);
    if (body_) {
        const engine::Vector2 v = body_->velocity();
        body_->SetVelocity({attackingNow ? 0 : (lookingLeft ? -speed : speed), v.y});
    }
}

// An equal x changes nothing, so a minion exactly at the other's position keeps its direction.
void MobAi::Face(float x) {
    const float mx = transform()->position().x;
    if (x < mx && !lookingLeft)
        SetLooking(true);
    else if (x > mx && lookingLeft)
        SetLooking(false);
}

void MobAi::WallFlip() {
    SetLooking(!lookingLeft);
}

void MobAi::OnTriggerEnter2D(engine::Collider* other) {
    if (!other)
        return;
    engine::GameObject* o = other->gameObject();
    // The outcome depends on the wall's side and not on the current facing. For a wall at 10 and a
    // minion at 8, Face gives right and WallFlip gives left, even if it was already looking left.
    if (o->CompareTag(TagName(Tags::Wall))) {
        // Face the wall, then turn about: the minion walks away from it.
        Face(o->transform()->position().x);
        WallFlip();
        return;
    }
    if (EnemyAI* z = LivingZombie(other)) {
        serching = false;
        Face(z->transform()->position().x);
        Melee(other);
    }
}

void MobAi::OnTriggerStay2D(engine::Collider* other) {
    // Repeats the attempt while contact lasts; the interval check in Melee decides which attempts
    // land.
    if (LivingZombie(other)) {
        serching = false;
        Melee(other);
    }
}

void MobAi::OnTriggerExit2D(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag(TagName(Tags::Player)))
        serching = true;
}

void MobAi::Melee(engine::Collider* other) {
    if (!rexpawned_)
        return;
    const float now = static_cast<float>(engine().time().time);
    // One interval is shared by all the zombies in contact. With an interval of 1, a hit at 5.0
    // blocks another zombie at 5.4 and allows one at 6.0. The starting value of -1000 lets the
    // first contact hit at once.
    if (now - lastTimeDamageProvoked < repeatDamageTime)
        return;
    lastTimeDamageProvoked = now;
    if (skeleton_ && skeleton_->valid()) {
        // Requested like the others, so the walk request of the next frame keeps it walking.
        currentAnimation = "ataque";
        skeleton_->state().SetAnimation(kAttackTrack, "ataque", false);
    }
    if (body_)
        body_->SetVelocity({0, body_->velocity().y});
    if (auto* ai = other->gameObject()->GetComponentInParent<EnemyAI>()) {
        const engine::Vector3 p = transform()->position();
        ai->TakeDamage({p.x, p.y}, damage, WeaponTypes::ZombiffMob);
        ++hits;
    }
}

void MobAi::TakeDamage(float d) {
    life -= d;
    // Exactly zero is still alive: 1000 life survives 1000 damage and dies of the next positive
    // amount. Testing rexpawned_ keeps later hits from starting a second death.
    if (life < 0 && rexpawned_)
        OnDeath();
}

void MobAi::OnDeath() {
    rexpawned_ = false;
    if (skeleton_ && skeleton_->valid()) {
        skeleton_->state().ClearTracks();
        currentAnimation.clear();
        SetAnimation(kDeathTrack, "muerte", false);
        // The fade ends after 0.5 + 0.5 = 1 s, well before the object is deactivated at 2 s.
        Actions::AddAction(Actions::Sequence(
            {Actions::Delay(0.5f),
             Actions::FadeOut(GameScripts::Utilities::SkeletonTarget{skeleton_}, 0.5f)}));
    }
    if (body_)
        body_->SetVelocity({0, body_->velocity().y});
    // The action keeps the id and not a pointer, because the object may be destroyed within the 2
    // s. A minion brought back in that time has rexpawned_ set again and is left active.
    const uint64_t id = gameObject()->id();
    Actions::AddAction(Actions::Sequence({Actions::Delay(2.0f), Actions::Run([id] {
                                              MobAi* m = Find(id);
                                              if (m && !m->rexpawned_ &&
                                                  m->gameObject()->activeSelf())
                                                  m->gameObject()->SetActive(false);
                                          })}));
}

void MobAi::OnComplete(engine::TrackEntry& entry) {
    if (!rexpawned_)
        return;
    serching = true;
    // The end of an attack falls back to idle; the next Update then sees a different name and
    // starts the walk anew. Completions after death are ignored, so the death animation is not
    // replaced.
    if (entry.name() == "ataque") {
        currentAnimation.clear();
        SetAnimation(kIdleTrack, "quieto", true);
    }
}

} // namespace game
