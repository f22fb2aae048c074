#include "game/bot/MrBoterino.h"

#include "game/attacks/SuperAttacksController.h"

#include "engine/Engine.h"
#include "game/player/PlayerBehaviour.h"
#include "game/popups/ContinuePopup.h"
#include "game/run/GameController.h"
#include "game/services/IAdsImplementation.h"
#include "game/shared/IPickupCase.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponStats.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemySpawn.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace game {

namespace {

// The range a weapon without stats is played with.
constexpr float kFallbackRange = 6.0f;

bool RunGoesOn(const engine::Engine& e, const PlayerBehaviour* p) {
    const GameController* gc = GameController::instance;
    if (!gc || gc->IsPaused() || gc->onGameOver || !gc->gameStarted)
        return false;
    if (e.time().timeScale <= 0)
        return false;
    return p && p->isActiveAndEnabled() && !p->dead && !p->showingContinue;
}

} // namespace

void MrBoterino::Start() {
    cases_.reserve(256);
    if (!spawner)
        spawner = EnemySpawn::Get();
    if (!player)
        if (GameController* gc = GameController::Get())
            player = dynamic_cast<PlayerBehaviour*>(gc->Player);
    if (player) {
        pickupId_ = player->OnPickupButtonStateChange_.Add<&MrBoterino::OnPickupButton>(this);
        playerId_ = player->gameObject()->id();
    }
}

bool MrBoterino::PlayerAlive() const {
    if (!player || !playerId_)
        return false;
    const engine::GameObject* o = engine().FindById(playerId_);
    return o && o->GetComponent<PlayerBehaviour>() == player;
}

void MrBoterino::OnDestroy() {
    // At the end of the scene the player may have gone first.
    if (PlayerAlive())
        player->OnPickupButtonStateChange_.Remove(pickupId_);
    playerId_ = 0;
}

void MrBoterino::OnDisable() {
    if (PlayerAlive())
        ReleaseAll();
    move_ = Move::None;
    fireDown_ = false;
}

void MrBoterino::OnPickupButton(Sender, const PickupButtonChangeEventArgs& e) {
    pickupInReach_ = e.activated;
}

EnemyAI* MrBoterino::Nearest(float x) const {
    if (!spawner)
        return nullptr;
    EnemyAI* best = nullptr;
    float bestD = 0;
    engine::Transform* t = spawner->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* z = t->GetChild(i)->gameObject();
        if (!z->activeInHierarchy())
            continue;
        auto* ai = z->GetComponent<EnemyAI>();
        if (!ai || !ai->enabled() || ai->IsDying() || ai->isDead())
            continue;
        const float d = std::fabs(z->transform()->position().x - x);
        if (!best || d < bestD) {
            best = ai;
            bestD = d;
        }
    }
    return best;
}

void MrBoterino::FindCases() {
    // Every case of the run, out or in its pool; looked for again only when objects were made.
    const size_t count = engine().objects().size();
    if (count == objectCount_)
        return;
    objectCount_ = count;
    cases_.clear();
    for (engine::GameObject* o : engine().objects())
        if (o && !o->destroyed() && o->GetComponent<IPickupCase>())
            cases_.push_back(o);
}

engine::GameObject* MrBoterino::PickErrand(float x) {
    // In order of worth; the nearest of the first kind that has a case it can get to. Cases
    // that change the fight (health when hurt, weapons, characters) are worth running for
    // while nothing stands in the way; brains and diamonds only while no zombie is near.
    // With the spray in hand (out of ammunition) a weapon case comes first: it is the way back
    // into the fight, where health only buys time.
    static constexpr Tags kinds[] = {Tags::HealthPickup, Tags::WeaponPickup, Tags::CharacterPickup,
                                     Tags::DiamondPickUp, Tags::Brain};
    static constexpr Tags kindsWithSpray[] = {Tags::WeaponPickup, Tags::HealthPickup,
                                              Tags::CharacterPickup, Tags::DiamondPickUp,
                                              Tags::Brain};
    Weapon* held = player->GetEquippedWeapon();
    const bool spray = held && held->WeaponType() == WeaponTypes::Spray;
    FindCases();
    const bool hurt = player->health < player->MaxHealth * hurtShare;
    for (Tags kind : spray ? std::span<const Tags>(kindsWithSpray) : std::span<const Tags>(kinds)) {
        if (kind == Tags::HealthPickup && !hurt)
            continue;
        const bool urgent = kind == Tags::HealthPickup || kind == Tags::WeaponPickup ||
                            kind == Tags::CharacterPickup;
        const std::string_view tag = TagName(kind);
        engine::GameObject* best = nullptr;
        float bestD = 0;
        for (engine::GameObject* o : cases_) {
            if (!o->activeInHierarchy() || !o->CompareTag(tag))
                continue;
            const float ox = o->transform()->position().x;
            if (ox < leftLimit || ox > rightLimit)
                continue;
            auto* c = o->GetComponent<IPickupCase>();
            // Brains and diamonds are taken on touch even while they fall.
            const bool collectable =
                c && (c->PickupEnabled() || kind == Tags::Brain || kind == Tags::DiamondPickUp);
            if (!collectable)
                continue;
            const float beyond = ox < x ? -errandMargin : errandMargin;
            if (!(urgent ? PathIsClear(x, ox + beyond, false) : PathIsClear(x, ox)))
                continue;
            const float d = std::fabs(ox - x);
            if (!best || d < bestD) {
                best = o;
                bestD = d;
            }
        }
        if (best)
            return best;
    }
    return nullptr;
}

bool MrBoterino::RearIsClear(float x, bool targetLeft) const {
    const float to = targetLeft ? x + dangerDistance : x - dangerDistance;
    return PathIsClear(x + (targetLeft ? 0.01f : -0.01f), to, false);
}

bool MrBoterino::PathIsClear(float from, float to, bool aroundStart) const {
    if (!spawner)
        return true;
    const float margin = aroundStart ? dangerDistance * 0.5f : 0.0f;
    const float lo = std::min(from, to) - margin;
    const float hi = std::max(from, to) + margin;
    engine::Transform* t = spawner->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* z = t->GetChild(i)->gameObject();
        if (!z->activeInHierarchy())
            continue;
        auto* ai = z->GetComponent<EnemyAI>();
        if (!ai || ai->IsDying() || ai->isDead())
            continue;
        const float zx = z->transform()->position().x;
        if ((aroundStart && std::fabs(zx - from) < dangerDistance) || (zx > lo && zx < hi))
            return false;
    }
    return true;
}

void MrBoterino::SetMove(Move m) {
    if (m == move_ || !player)
        return;
    // A release of either button stops all horizontal movement, so let go first.
    if (move_ == Move::Left)
        player->MoveLeft(this, ButtonEventArgs(false));
    else if (move_ == Move::Right)
        player->MoveRight(this, ButtonEventArgs(false));
    move_ = m;
    if (m == Move::Left)
        player->MoveLeft(this, ButtonEventArgs(true));
    else if (m == Move::Right)
        player->MoveRight(this, ButtonEventArgs(true));
}

void MrBoterino::SetFire(bool down) {
    if (!player)
        return;
    Weapon* w = player->GetEquippedWeapon();
    const bool automatic = w && w->WeaponStats() && w->WeaponStats()->automatic;
    if (!down || (fireDown_ && !automatic)) {
        // Single-shot weapons take one press per shot: let go on the frame after each press.
        if (fireDown_)
            player->Fire(this, ButtonEventArgs(false));
        fireDown_ = false;
        return;
    }
    if (!fireDown_) {
        player->Fire(this, ButtonEventArgs(true));
        fireDown_ = true;
        ++shotsPressed;
    }
}

void MrBoterino::ReleaseAll() {
    SetMove(Move::None);
    SetFire(false);
}

void MrBoterino::Update() {
    if (player && player->showingContinue && continuesAccepted == 0) {
        // Watches the advert for its one continue when a rewarded video can be had.
        const IAdsImplementation* ads = IAdsImplementation::Instance();
        const GameController* gc = GameController::instance;
        auto* popup =
            gc && gc->continuePopup ? gc->continuePopup->GetComponent<ContinuePopup>() : nullptr;
        if (ads && ads->RewardedAvailable() && popup && popup->CountDown > 0) {
            ++continuesAccepted;
            popup->btnWatchAd_clicked();
        }
    }
    if (!RunGoesOn(engine(), player)) {
        ReleaseAll();
        target = nullptr;
        return;
    }
    if (pickupInReach_) {
        player->PickItem(this, ButtonEventArgs(true));
        player->PickItem(this, ButtonEventArgs(false));
        pickupInReach_ = false;
        ++pickups;
    }

    const float x = player->transform()->position().x;
    transform()->SetPosition({x, transform()->position().y, 0});
    target = Nearest(x);
    UseAttacks();
    // Errands are chosen a few times a second; one under way is kept while its case is out.
    if (errand && !errand->activeInHierarchy())
        errand = nullptr;
    if (++errandClock_ >= kErrandFrames) {
        errandClock_ = 0;
        errand = PickErrand(x);
    }
    if (errand || !target) {
        SetFire(false);
        const float goal = errand ? errand->transform()->position().x : homeX;
        const float slack = errand ? 0.15f : 0.5f;
        if (std::fabs(x - goal) > slack)
            SetMove(x > goal ? Move::Left : Move::Right);
        else
            SetMove(Move::None);
        return;
    }

    const float dx = target->transform()->position().x - x;
    const float dist = std::fabs(dx);
    const bool targetLeft = dx < 0;
    const Move toward = targetLeft ? Move::Left : Move::Right;
    const Move away = targetLeft ? Move::Right : Move::Left;
    Weapon* w = player->GetEquippedWeapon();
    const float range = w && w->WeaponStats() ? w->WeaponStats()->range : kFallbackRange;

    if (player->transformed) {
        // The monster forms fight by touch: into the zombie, facing it.
        SetFire(false);
        SetMove(dist > 0.25f || player->lookingLeft != targetLeft ? toward : Move::None);
        return;
    }

    if (dist > range * rangeShare) {
        SetFire(false);
        SetMove(toward);
        return;
    }
    // Too close: step back while the street behind is open, then turn and shoot again.
    const float near = std::clamp(range * keepAwayShare, minKeepAway, keepAway);
    const float behind = targetLeft ? x + near : x - near;
    const bool room = behind > leftLimit && behind < rightLimit && RearIsClear(x, targetLeft);
    if (dist < near && room && backingOff_ < kMaxBackOff) {
        ++backingOff_;
        SetFire(false);
        SetMove(away);
        return;
    }
    if (dist >= near)
        backingOff_ = 0;
    if (player->lookingLeft != targetLeft) {
        // A one-frame press turns the character.
        SetFire(false);
        SetMove(toward);
        return;
    }
    SetMove(Move::None);
    SetFire(true);
}

void MrBoterino::UseAttacks() {
    SuperAttacksController* sac = SuperAttacksController::Get();
    if (!sac)
        return;
    auto shown = [](engine::GameObject* go) { return go && go->activeInHierarchy(); };
    if (sac->airstrikeButtonEnabled && shown(sac->AirstrikeButton)) {
        sac->AirStrike(this, ButtonEventArgs(true));
        ++airStrikesCalled;
    }
    // The special attack is kept for a zombie on the street, which may be far: most forms
    // chase, and the rest follow the player.
    const bool zombieNear = target != nullptr;
    if (zombieNear && shown(sac->SpecialAttackButton)) {
        sac->SpecialAttackButtonPressed();
        ++specialsUsed;
    } else if (zombieNear && shown(sac->BtnBuySpecialAttack) && sac->runningAttack < 0) {
        sac->btnBuySpecialAttack_clicked();
    }
}

} // namespace game
