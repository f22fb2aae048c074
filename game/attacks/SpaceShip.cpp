/*
 * Flies a ship along above the player and strikes one queued zombie at a time with lightning.
 * Trigger contacts fill Targets, Update keeps actualTarget until it dies or goes inactive and then
 * takes the next usable entry, and a delay on level time paces Attack. Attack also needs
 * canAttack; CanAttack is called when the colour change finishes and when the thunder animator
 * enters "Idle". Subscriptions are kept as ids, with zero meaning none, and are removed on disable
 * or destruction.
 */
#include "game/attacks/SpaceShip.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/colour/ColorSwaper.h"
#include "game/run/GameController.h"
#include "game/sound/SoundController.h"
#include "game/zombies/EnemyAI.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
engine::GameObject* PlayerObject() {
    GameController* gc = GameController::Get();
    auto* c = gc ? dynamic_cast<engine::Component*>(gc->Player) : nullptr;
    return c ? c->gameObject() : nullptr;
}
} // namespace

void SpaceShip::Awake() {
    Targets.reserve(64);
}

void SpaceShip::OnEnable() {
    if (!player)
        player = PlayerObject();
    if (player) {
        const engine::Vector3 p = player->transform()->position();
        transform()->SetPosition({p.x, altitude, 0});
    }
    // Subscribed at each enabling, as OnDisable removes it; the id test prevents a double
    // subscription.
    if (colorSwaper && !swapId_)
        swapId_ = colorSwaper->OnColorChangeFinished.Add([this] { CanAttack(); });
    // What follows happens once. The game-end subscription therefore outlives disabling and is
    // removed in OnDestroy, and a duration of zero or less sets no time limit.
    if (firstActivationDone_)
        return;
    firstActivationDone_ = true;
    player = PlayerObject();
    if (Thunder)
        thunderAnimator_ = Thunder->GetComponent<engine::Animator>();
    if (duration > 0)
        Invoke("Disactivate", duration, [this] { gameObject()->SetActive(false); });
    isActive = true;
    if (GameController* gc = GameController::Get())
        gameEndId_ = gc->OnGameEnd.Add<&SpaceShip::OnGameEnd>(this);
}

void SpaceShip::OnDisable() {
    if (colorSwaper && swapId_)
        colorSwaper->OnColorChangeFinished.Remove(swapId_);
    swapId_ = 0;
}

void SpaceShip::OnDestroy() {
    if (gameEndId_)
        if (GameController* gc = GameController::Get())
            gc->OnGameEnd.Remove(gameEndId_);
    gameEndId_ = 0;
}

void SpaceShip::OnGameEnd(Sender, const EventArgs&) {
    // OnEnable sets isActive on the first activation alone, so enabling the ship again after the
    // game's end does not set it going.
    isActive = false;
    gameObject()->SetActive(false);
}

EnemyAI* SpaceShip::ZombieOf(engine::GameObject* go) {
    return go ? go->GetComponent<EnemyAI>() : nullptr;
}

void SpaceShip::OnTriggerEnter2D(engine::Collider* other) {
    if (!other)
        return;
    engine::GameObject* o = other->gameObject();
    if (!o->CompareTag(TagName(Tags::Enemy)) || o->name() != "Enemy")
        return;
    // Stay contacts are not handled, so a zombie joins the queue on entry, once.
    if (std::find(Targets.begin(), Targets.end(), o) == Targets.end())
        Targets.push_back(o);
}

void SpaceShip::Update() {
    if (!isActive)
        return;
    const float dt = engine().time().deltaTime;
    if (player) {
        const engine::Vector3 p = transform()->position();
        const float px = player->transform()->position().x;
        const float step = speed * dt;
        // Snaps to the player's x when it is within one step, which avoids swinging around it. At
        // speed 3 and a dt of 0.02 the step is 0.06, so a gap of 0.05 is closed exactly.
        const float x = std::abs(px - p.x) <= step ? px : p.x + (px > p.x ? step : -step);
        transform()->SetPosition({x, p.y, 0});
    }
    if (actualTarget) {
        EnemyAI* z = ZombieOf(actualTarget);
        if (!z || z->dead || !actualTarget->activeInHierarchy())
            actualTarget = nullptr;
    }
    if (!actualTarget && !Targets.empty()) {
        // Half of the entries (rounded up) at most per frame; the rest wait.
        size_t budget = (Targets.size() + 1) / 2;
        while (budget-- > 0 && !Targets.empty() && !actualTarget) {
            engine::GameObject* o = Targets.front();
            // Each entry leaves the queue when examined, chosen or not: with 5 queued, up to 3 are
            // tried. The chosen zombie lives on in actualTarget and can take several bolts.
            Targets.erase(Targets.begin());
            EnemyAI* z = ZombieOf(o);
            if (z && z->enabled() && o->activeInHierarchy() && !z->dead)
                actualTarget = o;
        }
    }
    const float now = static_cast<float>(engine().time().timeSinceLevelLoad);
    // The delay must be exceeded, not just reached, and it starts over even when Attack returns
    // without a bolt.
    if (actualTarget && now - lastTimeTargeted > delayToResetTarget) {
        Attack();
        lastTimeTargeted = now;
    }
}

void SpaceShip::Attack() {
    if (!canAttack || !actualTarget)
        return;
    EnemyAI* z = ZombieOf(actualTarget);
    // Stricter than the test in Update, which looks at dead: a zombie that is already dying is
    // given up here, and Update picks another one in a later frame.
    if (!z || z->IsDying() || !actualTarget->activeInHierarchy()) {
        actualTarget = nullptr;
        return;
    }
    Bolt(z);
    if (z->Health() <= damageOfRay)
        if (engine::SkeletonAnimation* sk = z->Skeleton(); sk && sk->valid())
            sk->skeleton().color = engine::Color{0, 80, 300, sk->skeleton().color.a};
}

void SpaceShip::Bolt(EnemyAI* zombie) {
    engine::Random& rnd = engine().random();
    if (Thunder) {
        engine::Transform* t = Thunder->transform();
        const engine::Vector3 from = t->position();
        const engine::Vector3 to = zombie->transform()->position();
        // Turns the direction from zombie to bolt into degrees, less 90 so that a bolt straight
        // above has no rotation: a difference of (0, 5) gives 90 - 90 = 0, and (5, 5) gives 45 -
        // 90 = -45.
        const float angle = std::atan2(from.y - to.y, from.x - to.x) * 57.29578f;
        t->SetRotation(angle - 90);
        if (!thunderSprites.empty())
            if (auto* sr = Thunder->GetComponent<engine::SpriteRenderer>())
                sr->sprite = thunderSprites[static_cast<size_t>(
                    rnd.Range(0, static_cast<int>(thunderSprites.size())))];
        // The bolt starts at a random x between the outer edges of the two clouds. With clouds at
        // 2 and 6 and a half width of 1, that is 1.4 to 7. A missing cloud is replaced by the
        // bolt's own x, and an empty range yields left.
        const float left = cloundL ? cloundL->position().x - partHalfWidth + 0.4f : from.x;
        const float right = cloudR ? cloudR->position().x + partHalfWidth : from.x;
        const float x = right > left ? rnd.Range(left, right) : left;
        t->SetPosition({x, transform()->position().y, 0});
        if (thunderAnimator_)
            thunderAnimator_->SetTrigger("thunder");
    }
    // Sound is optional: without clips, a controller or a sound controller of the expected type,
    // the bolt still strikes.
    if (!ThunderSounds.empty())
        if (GameController* gc = GameController::Get(); gc && gc->SoundController)
            if (auto* sc = dynamic_cast<SoundController*>(gc->SoundController))
                sc->PlayRandomClip(1.0f, std::span<const engine::ClipRef>(ThunderSounds));
    ++bolts;
    zombie->TakeDamage({0, 0}, damageOfRay, WeaponTypes::SpaceShip);
}

void ThunderMakesAttackOn::Awake() {
    thunderstorm = GetComponentInParent<SpaceShip>();
    // The animator's entry into "Idle" is passed on to the ship through ActivateAttack. The
    // callback captures this object, so the id is kept for removal in OnDestroy.
    if (auto* anim = GetComponent<engine::Animator>())
        stateId_ = anim->stateEntered.Add([this](std::string_view state) {
            if (state == "Idle")
                ActivateAttack();
        });
}

void ThunderMakesAttackOn::OnDestroy() {
    if (auto* anim = GetComponent<engine::Animator>(); anim && stateId_)
        anim->stateEntered.Remove(stateId_);
    stateId_ = 0;
}

void ThunderMakesAttackOn::ActivateAttack() {
    if (thunderstorm)
        thunderstorm->CanAttack();
}

} // namespace game
