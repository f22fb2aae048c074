/*
 * Moves a trigger with the player, queues the zombies that enter it and directs bats at them.
 * Targets is the shared queue: the manager's trigger fills it, AssignTarget empties it from the
 * front, an orbiting bat checks it before diving by itself, and Bite takes the bitten zombie out.
 * A bat runs on three flags, orbiting, attacking and following, and the setters keep exactly one
 * of them true. A dive ends when targetPos becomes null: the next Update switches the bat to
 * following, and reaching the player's x puts it back on the ring.
 */
#include "game/attacks/BatManager.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "game/attacks/AttackSounds.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/zombies/EnemyAI.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Player is cast across to Component to reach its GameObject; the result is null while there is no
// controller or no player, so callers test it and try again later.
engine::GameObject* PlayerObject() {
    GameController* gc = GameController::Get();
    auto* c = gc ? dynamic_cast<engine::Component*>(gc->Player) : nullptr;
    return c ? c->gameObject() : nullptr;
}

// Moves at most step and returns the target itself once it is in reach, so callers may compare the
// result with == to detect arrival. From (0,0,0) to (3,4,0) with step 1 the length is 5 and the
// result is (0.6, 0.8, 0). The zero-length test keeps the division from running on equal points.
engine::Vector3 MoveTowards(engine::Vector3 from, engine::Vector3 to, float step) {
    const engine::Vector3 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= step || len == 0)
        return to;
    return from + d * (step / len);
}

} // namespace

// ------------------------------------------------------------------ manager

bool BatManager::InsidePlayerLimits(float x) {
    // The markers are looked up by name at each call. With limits at -8 and 8, an x of 8 is
    // outside, because both comparisons are strict.
    engine::Engine* e = engine::Engine::TryGet();
    engine::GameObject* l = e ? e->Find("PlayerLimitLeft") : nullptr;
    engine::GameObject* r = e ? e->Find("PlayerLimitRight") : nullptr;
    if (!l || !r)
        return true;
    return x > l->transform()->position().x && x < r->transform()->position().x;
}

EnemyAI* BatManager::Collectable(engine::Collider* other) {
    if (!other)
        return nullptr;
    engine::GameObject* o = other->gameObject();
    if (!o->CompareTag(TagName(Tags::Enemy)) || o->name() != "Enemy")
        return nullptr;
    auto* ai = o->GetComponent<EnemyAI>();
    return ai && !ai->disabled ? ai : nullptr;
}

void BatManager::Awake() {
    Targets.reserve(64);
    if (!Player)
        Player = PlayerObject();
}

bool BatManager::HasTarget(engine::GameObject* zombie) const {
    return std::find(Targets.begin(), Targets.end(), zombie) != Targets.end();
}

// Does nothing when the zombie is not queued, which is normal here: AssignTarget has already taken
// a zombie out by the time its bat bites it.
void BatManager::RemoveTarget(engine::GameObject* zombie) {
    auto it = std::find(Targets.begin(), Targets.end(), zombie);
    if (it != Targets.end())
        Targets.erase(it);
}

void BatManager::OnTriggerEnter2D(engine::Collider* other) {
    EnemyAI* ai = Collectable(other);
    if (!ai || !InsidePlayerLimits(ai->transform()->position().x))
        return;
    // One entry per zombie, so that RemoveTarget, which erases a single match, leaves no second
    // entry behind.
    if (!HasTarget(ai->gameObject()))
        Targets.push_back(ai->gameObject());
}

void BatManager::Update() {
    if (!Targets.empty() && !Bats.empty())
        AssignTarget();
    // Looked up again each frame until the run controller has a player; from then on the trigger
    // travels with it.
    if (!Player)
        Player = PlayerObject();
    if (Player)
        transform()->SetPosition(Player->transform()->position());
}

void BatManager::AssignTarget() {
    DraculaSpecialProjectile* bat = nullptr;
    for (engine::GameObject* b : Bats) {
        auto* p = b ? b->GetComponent<DraculaSpecialProjectile>() : nullptr;
        if (!p)
            break;
        // A bat flying back counts as free too, since only the attacking flag is tested. If this
        // first free bat is inactive, the method returns below and the queue stays untouched for
        // this frame.
        if (!p->Attacking()) {
            bat = p;
            break;
        }
    }
    if (!bat || !bat->gameObject()->activeInHierarchy())
        return;
    // Bounds the work of one frame to half the queue, rounded up: 5 entries allow 3 tries, 1 entry
    // allows 1. Entries that turn out dead, disabled or inactive are dropped for good, and the
    // first usable one ends the loop.
    size_t budget = (Targets.size() + 1) / 2;
    while (budget-- > 0 && !Targets.empty()) {
        engine::GameObject* o = Targets.front();
        Targets.erase(Targets.begin());
        auto* ai = o ? o->GetComponent<EnemyAI>() : nullptr;
        if (ai && ai->enabled() && o->activeInHierarchy() && !ai->dead) {
            // enemyTarget lets the bat notice the zombie's death, while targetPos is the point it
            // flies to; both are set before the state changes so that the next Update has a
            // destination.
            bat->enemyTarget = ai;
            bat->targetPos = o->transform();
            bat->SetAttacking();
            return;
        }
    }
}

// ------------------------------------------------------------------ bat

void DraculaSpecialProjectile::SetOrbiting() {
    orbitPlayer = true;
    attacking = followPlayer = false;
}

void DraculaSpecialProjectile::SetAttacking() {
    attacking = true;
    orbitPlayer = followPlayer = false;
}

void DraculaSpecialProjectile::SetFollowing() {
    followPlayer = true;
    orbitPlayer = attacking = false;
}

void DraculaSpecialProjectile::OnEnable() {
    // The timer, the player lookup and the starting state belong to the first activation; enabling
    // the bat again leaves its state as it was.
    if (firstActivationDone_)
        return;
    firstActivationDone_ = true;
    if (engine::GameObject* p = PlayerObject())
        folllowingTarget = p->transform();
    Invoke("Disable", timeToDisable, [this] { gameObject()->SetActive(false); });
    SetOrbiting();
}

void DraculaSpecialProjectile::Update() {
    const float dt = engine().time().deltaTime;
    if (wings) {
        // Wing height swings between 0.35 and 1. rotatingSpeed serves as a phase offset, so bats
        // with different speeds flap out of step.
        const float t = static_cast<float>(engine().time().time) * 14 + rotatingSpeed;
        wings->SetLocalScale({1, 0.35f + 0.65f * std::abs(std::sin(t)), 1});
    }
    // The zombie may die or be deactivated by something other than this bat. Both pointers are
    // cleared together so that the dive is not continued towards it.
    if (enemyTarget && (enemyTarget->dead || !enemyTarget->gameObject()->activeInHierarchy())) {
        enemyTarget = nullptr;
        targetPos = nullptr;
        SetFollowing();
    }
    engine::Vector3 me = transform()->position();
    auto* player = GameController::Get()
                       ? dynamic_cast<PlayerBehaviour*>(GameController::Get()->Player)
                       : nullptr;
    if (followPlayer && folllowingTarget) {
        const float px = folllowingTarget->position().x;
        me = MoveTowards(me, {px, kFollowY, 0}, speed * dt);
        transform()->SetPosition(me);
        // Exact comparison works because MoveTowards returns the target's own x on arrival. Only x
        // is compared, so the bat can rejoin the ring before it reaches kFollowY.
        if (me.x == px)
            SetOrbiting();
    } else if (orbitPlayer && folllowingTarget) {
        // Around the player's body rather than its feet, so the ring stays above the street.
        const engine::Vector2 c2 = player ? player->BodyCenter()
                                          : engine::Vector2{folllowingTarget->position().x,
                                                            folllowingTarget->position().y};
        // The angle is not stored but derived from the bat's present position, then advanced by
        // rotatingSpeed degrees per second: 180 at a dt of 0.02 gives 3.6 degrees. Distance is
        // forced to rotatingRadius, so a returning bat lands on the ring at once. A bat exactly at
        // the centre has no direction and gets (1, 0).
        engine::Vector2 dir{me.x - c2.x, me.y - c2.y};
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        dir = len > 1e-4f ? engine::Vector2{dir.x / len, dir.y / len} : engine::Vector2{1, 0};
        const float a = rotatingSpeed * dt * 0.01745329f;
        const engine::Vector2 turned{dir.x * std::cos(a) - dir.y * std::sin(a),
                                     dir.x * std::sin(a) + dir.y * std::cos(a)};
        transform()->SetPosition(
            {c2.x + turned.x * rotatingRadius, c2.y + turned.y * rotatingRadius, 0});
        transform()->SetRotation(0);
    } else if (attacking) {
        if (!targetPos) {
            SetFollowing();
        } else {
            const engine::Vector3 t = targetPos->position();
            // The zombie's middle, not its feet.
            me = MoveTowards(me, {t.x, t.y + 0.6f, t.z}, speed * dt);
            transform()->SetPosition(me);
        }
    }
    // Facing is left alone on the way back, which keeps the mirroring done by Bite visible until
    // the bat orbits again. The absolute value makes the result independent of the current sign,
    // so repeating it each frame does not flip the body back and forth.
    if (!followPlayer && body) {
        bool left;
        if (attacking)
            left = enemyTarget && enemyTarget->lookingLeft;
        else
            left = player && !player->lookingLeft;
        const engine::Vector3 s = body->transform()->localScale();
        body->transform()->SetLocalScale({left ? -std::abs(s.x) : std::abs(s.x), s.y, s.z});
    }
}

void DraculaSpecialProjectile::OnTriggerEnter2D(engine::Collider* other) {
    // A bat on the ring may dive without waiting for AssignTarget, but just at a zombie its
    // manager has queued. Diving and returning bats ignore contacts here; their fangs still bite
    // through Theeths.
    if (!orbitPlayer || isThisDeliveryBat || !batManager)
        return;
    EnemyAI* ai = BatManager::Collectable(other);
    if (!ai || !BatManager::InsidePlayerLimits(ai->transform()->position().x) ||
        !batManager->HasTarget(ai->gameObject()))
        return;
    targetPos = ai->transform();
    SetAttacking();
}

void DraculaSpecialProjectile::Bite(engine::Collider* other, engine::Vector2 at) {
    if (!other)
        return;
    engine::GameObject* o = other->gameObject();
    if (!o->CompareTag(TagName(Tags::Enemy)) || o->name() != "Enemy")
        return;
    auto* ai = o->GetComponent<EnemyAI>();
    // A dying zombie is refused before any effect, so it cannot heal the player again.
    if (!ai || ai->IsDying())
        return;
    if (batManager)
        batManager->RemoveTarget(o);
    // Ends the dive: Update finds no targetPos while attacking and switches to following.
    targetPos = nullptr;
    ai->TakeDamage(at, damage, WeaponTypes::VampireTransformed);
    if (GameController* gc = GameController::Get(); gc && gc->Player)
        gc->Player->Heal(damage);
    AttackSounds::PlayRandom(std::span<const engine::ClipRef>(ShriekSounds));
    if (body) {
        const engine::Vector3 s = body->transform()->localScale();
        body->transform()->SetLocalScale({-s.x, s.y, s.z});
    }
    ++bites;
}

// ------------------------------------------------------------------ fangs

void Theeths::Awake() {
    // A bat assigned beforehand is kept; otherwise the nearest one up the hierarchy is used.
    if (!dracu)
        dracu = GetComponentInParent<DraculaSpecialProjectile>();
}

void Theeths::OnTriggerEnter2D(engine::Collider* other) {
    if (!dracu)
        return;
    const engine::Vector3 p = transform()->position();
    dracu->Bite(other, {p.x, p.y});
}

} // namespace game
