/*
 * Ties the spray's damage to its animation. Update keeps the trigger on the side the holder faces
 * and, while a spray is held, arms it from the animator's current frame. Trigger contacts then
 * deal damage while Firing is set, with touchedEnemyes remembering who was hit until the cone is
 * disarmed. The end of the game switches the whole object off.
 */
#include "game/weapons/SprayCOl.h"

#include "engine/physics/Collider.h"
#include "engine/render/FrameAnimation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/run/GameController.h"
#include "game/shared/IWeaponHolder.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponStats.h"

#include <algorithm>

namespace game {

void SprayCOl::Awake() {
    touchedEnemyes.reserve(kMaxTouched);
    collider_ = GetComponent<engine::Collider>();
    if (!player)
        player = GetComponentInParent<IWeaponHolder>();
}

void SprayCOl::Start() {
    if (sprayBone)
        spray = sprayBone->GetComponent<engine::FrameAnimator>();
    // The id is kept so the handler can be removed by whichever comes first, the game's end or
    // OnDestroy; 0 means nothing is registered.
    if (GameController* gc = GameController::Get())
        gameEndId_ = gc->OnGameEnd.Add<&SprayCOl::onGameEnd>(this);
}

void SprayCOl::OnDestroy() {
    if (gameEndId_)
        if (GameController* gc = GameController::Get())
            gc->OnGameEnd.Remove(gameEndId_);
    gameEndId_ = 0;
}

void SprayCOl::onGameEnd(Sender, const EventArgs&) {
    if (GameController* gc = GameController::Get())
        gc->OnGameEnd.Remove(gameEndId_);
    gameEndId_ = 0;
    gameObject()->SetActive(false);
}

void SprayCOl::SetArmed(bool armed) {
    if (collider_ && collider_->enabled() != armed)
        collider_->SetEnabled(armed);
    Firing = armed;
    // Disarming ends the puff, so the list is emptied and the next puff can hurt the same zombies
    // again.
    if (!armed)
        touchedEnemyes.clear();
}

void SprayCOl::Update() {
    if (!player)
        return;
    const bool flipped = player->HolderSkeletonFlipped();
    engine::Vector3 p = transform()->localPosition();
    const float x = flipped ? -offsetX : offsetX;
    if (p.x != x) {
        p.x = x;
        transform()->SetLocalPosition(p);
    }
    // Every weapon a holder equips is one of ours.
    auto* w = static_cast<Weapon*>(player->HeldWeapon());
    if (!w || w->WeaponType() != WeaponTypes::Spray)
        return;
    // Frames 0, 1 and 2 arm the cone and frame 3 disarms it. A missing or stopped animator also
    // disarms it.
    SetArmed(spray && spray->playing() && spray->currentFrame() <= 2);
}

void SprayCOl::OnTriggerEnter2D(engine::Collider* other) {
    if (!other || !player || !Firing)
        return;
    // Every weapon a holder equips is one of ours.
    auto* w = static_cast<Weapon*>(player->HeldWeapon());
    if (!w || w->WeaponType() != WeaponTypes::Spray)
        return;
    if (!other->gameObject()->CompareTag(TagName(Tags::Enemy)))
        return;
    IEntity* zombie = other->gameObject()->GetComponentInParent<IEntity>();
    if (!zombie || zombie->isDead())
        return;
    // The check is by collider, not by zombie, so an enemy with two colliders can be damaged once
    // through each.
    if (std::find(touchedEnemyes.begin(), touchedEnemyes.end(), other) != touchedEnemyes.end())
        return;
    if (touchedEnemyes.size() < kMaxTouched)
        touchedEnemyes.push_back(other);
    zombie->TakeDamage(transform()->position(), w->WeaponStats()->damage, WeaponTypes::Spray);
}

} // namespace game
