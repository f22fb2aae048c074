/*
 * Turns keys, button events, trigger contacts and skeleton callbacks into movement, shots, weapon
 * changes, healing and death. Start binds the animation state, and until then setAnimation does
 * nothing. Animation paces much of the rest: a completed track with an empty weapon starts the
 * drop, and the drop's event brings back the spray. The flag transformed keeps weapon attachments
 * off the monster form, showingContinue marks an open continue offer with time frozen, and dead
 * ends control. OnDeath leads either to Revive or to onContinuePopupCanceled, and both set time
 * running again.
 */
#include "game/player/PlayerBehaviour.h"

#include "engine/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actions/Actions.h"
#include "game/player/EyeBlink.h"
#include "game/player/PlayerAnimations.h"
#include "game/run/GameController.h"
#include "game/services/IAdsImplementation.h"
#include "game/shared/ICharacters.h"
#include "game/shared/IPickupCase.h"
#include "game/weapons/ArmsSound.h"
#include "game/weapons/BoneFollower.h"
#include "game/weapons/BoneSwitcher.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponAnimations.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStats.h"

namespace game {

using GameScripts::Utilities::Actions;

namespace {

bool Tagged(const engine::Collider* c, Tags tag) {
    return c && c->gameObject()->CompareTag(TagName(tag));
}

IPickupCase* CaseOf(const engine::Collider* c) {
    return c ? c->gameObject()->GetComponentInParent<IPickupCase>() : nullptr;
}

IEntity* EntityOf(const engine::Collider* c) {
    return c ? c->gameObject()->GetComponentInParent<IEntity>() : nullptr;
}

// The player a deferred callback (advert, popup, timed shot) belongs to, if it still exists.
PlayerBehaviour* Find(uint64_t objectId) {
    engine::Engine* e = engine::Engine::TryGet();
    engine::GameObject* go = e ? e->FindById(objectId) : nullptr;
    return go ? go->GetComponent<PlayerBehaviour>() : nullptr;
}

} // namespace

PlayerBehaviour::PlayerBehaviour() {
    currentAnimation.reserve(32);
}

GameController* PlayerBehaviour::controller() const {
    return GameController::Get();
}

// A missing save or a skin number outside 0 to CharacterCount - 1 counts as Normal, so the result
// can serve as an array index, as it does in setupAttachments.
CharacterType PlayerBehaviour::SelectedCharacter() const {
    GameController* gc = controller();
    if (!gc || !gc->saveData)
        return CharacterType::Normal;
    const int skin = gc->saveData->skin();
    return skin >= 0 && skin < CharacterCount ? static_cast<CharacterType>(skin)
                                              : CharacterType::Normal;
}

float PlayerBehaviour::Resistance() const {
    ICharacterController* cc = ICharacterController::Instance();
    return cc ? static_cast<float>(cc->GetStatsOfSelectedCharacter().resistance) : 0.0f;
}

// Clips follow the speed of the animation: onContinuePopupCanceled changes timeScale at death, and
// clips played after that take the same value as their pitch.
float PlayerBehaviour::SoundPitch() const {
    return spineAnimationState ? spineAnimationState->timeScale : 1.0f;
}

bool PlayerBehaviour::HolderSkeletonFlipped() const {
    return skeletonAnimation && skeletonAnimation->valid() && skeletonAnimation->skeleton().flipX;
}

IWeapon* PlayerBehaviour::HeldWeapon() const {
    return weapon;
}

engine::GameObject* PlayerBehaviour::MuzzleOf(bool leftHand, WeaponTypes type) const {
    const BoneSwitcher* bones = leftHand ? LeftShootBones : RightShootBones;
    return bones ? bones->Get(static_cast<int>(type)) : nullptr;
}

// Bounds are asked only of a collider that is already in the physics world. Otherwise the object's
// own position stands in, which need not be the middle of the body.
engine::Vector2 PlayerBehaviour::BodyCenter() const {
    if (bodyCollider && bodyCollider->inWorld())
        return bodyCollider->bounds().center;
    return transform()->position();
}

// Looks the component up on first use and keeps it. Awake and Start call this just to fill
// skeletonAnimation.
engine::Component* PlayerBehaviour::skeleton() {
    if (!skeletonAnimation)
        skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
    return skeletonAnimation;
}

IWeapon* PlayerBehaviour::GetWeapon() {
    return weapon;
}

// ------------------------------------------------------------------ lifecycle

void PlayerBehaviour::Awake() {
    body = GetComponent<engine::Rigidbody2D>();
    if (!bodyCollider) {
        std::vector<engine::BoxCollider2D*> boxes;
        gameObject()->GetComponents(boxes);
        // The first box that is not a trigger counts as the body. A trigger box taken by mistake
        // would give BodyCenter the bounds of a sensing area.
        for (engine::BoxCollider2D* b : boxes)
            if (!b->isTrigger()) {
                bodyCollider = b;
                break;
            }
    }
    skeleton();
}

void PlayerBehaviour::Start() {
    undamaged = true;
    // The starting health is kept because Heal works in percent of it, whatever health is at the
    // time.
    healthbase = health;
    body = GetComponent<engine::Rigidbody2D>();
    skeleton();
    if (skeletonAnimation && skeletonAnimation->valid()) {
        spineAnimationState = &skeletonAnimation->state();
        setAnimation(PlayerTracks::Base, PlayerAnimations::Idle, true);
        spineAnimationState->onComplete.Add<&PlayerBehaviour::CurrentAnimationCompleted>(this);
        spineAnimationState->onEvent.Add<&PlayerBehaviour::AnimationEvent>(this);
        spineAnimationState->onStart.Add<&PlayerBehaviour::CurrenAnimationStart>(this);
        skeletonAnimation->skeleton().flipX = lookingLeft;
    }
    eyeBlink = GetComponent<EyeBlink>();
    // A dummy player does not listen for the end of the game, and Update gives it no default
    // weapon.
    if (!isDummyPlayer)
        if (GameController* gc = controller())
            gameEndId_ = gc->OnGameEnd.Add<&PlayerBehaviour::onGameEnd>(this);
    Invoke("LowRateChecks", 0.5f, [this] { LowRateChecks(); });
}

void PlayerBehaviour::OnDestroy() {
    if (gameEndId_)
        if (GameController* gc = controller())
            gc->OnGameEnd.Remove(gameEndId_);
    gameEndId_ = 0;
}

void PlayerBehaviour::onGameEnd(Sender, const EventArgs&) {
    if (GameController* gc = controller())
        gc->OnGameEnd.Remove(gameEndId_);
    // Zero marks the subscription as gone, so OnDestroy does not remove it a second time.
    gameEndId_ = 0;
    gameObject()->SetActive(false);
}

void PlayerBehaviour::LowRateChecks() {
    if (!currentPickupCollided || !currentPickupCollided->gameObject()->activeInHierarchy()) {
        currentPickupCollided = nullptr;
        SetPickupButton(false);
    }
}

void PlayerBehaviour::Update() {
    engine::Engine& e = engine();
    // Revive opens this window with the accumulator at 0. TakeDamage ignores hits until three
    // seconds of deltaTime have added up.
    if (untouchable) {
        timeAcumUntouchable += e.time().deltaTime;
        if (timeAcumUntouchable >= 3.0f)
            untouchable = false;
    }
    // A case can go inactive while the player stands in it, so it is forgotten here without
    // waiting for OnTriggerExit2D. With no case in reach the button event is raised on every
    // update, so listeners must cope with repeated false values.
    if (currentPickupCollided && !currentPickupCollided->gameObject()->activeInHierarchy())
        currentPickupCollided = nullptr;
    if (!currentPickupCollided)
        SetPickupButton(false);

    // Runs once. A Normal character does not keep the special weapon, so with that as the default
    // it is exchanged for the spray at once. The flag is cleared even when no weapon controller
    // was found, so there is no second try.
    if (firstFrameFlag && !isDummyPlayer) {
        if (WeaponController* wc = WeaponController::Get())
            if (Weapon* w = wc->GetWeapon(DefaultWeapon))
                SetWeapon(w);
        if (SelectedCharacter() == CharacterType::Normal &&
            DefaultWeapon == WeaponTypes::SpecialWeapon)
            SwitchToDefaultWeapon();
        firstFrameFlag = false;
    }
    if (dead)
        return;

    // Idle and run use different tracks, and the one not wanted is cleared so that the two do not
    // mix. A cleared track leaves the bones as its last frame posed them, which is why the setup
    // pose is restored before idle.
    if (spineAnimationState) {
        int track;
        std::string_view name;
        if (horizontalMovement) {
            spineAnimationState->ClearTrack(PlayerTracks::Base);
            spineAnimationState->ClearTrack(PlayerTracks::Cleared);
            track = PlayerTracks::Run;
            name = PlayerAnimations::Run;
        } else {
            spineAnimationState->ClearTrack(PlayerTracks::Cleared);
            spineAnimationState->ClearTrack(PlayerTracks::Run);
            BonesToSetupPose();
            track = PlayerTracks::Base;
            name = PlayerAnimations::Idle;
        }
        // The transformed vampire flies whether it moves or stands. Its flight loops on the hurt
        // track, which lies above the base and run tracks.
        if (transformed && SelectedCharacter() == CharacterType::Vampire) {
            track = PlayerTracks::Hurt;
            name = PlayerAnimations::Fly;
        }
        setAnimation(track, name, true);
    }

    const engine::Input& in = e.input();
    if (in.GetKeyDown(FireKey))
        Fire(this, ButtonEventArgs(true));
    if (in.GetKeyUp(FireKey) && weapon)
        weapon->Firing = false;
    if (in.GetKeyDown(LeftKey))
        moveLeft();
    else if (in.GetKeyDown(RightKey))
        moveRight();
    if (in.GetKeyUp(LeftKey) || in.GetKeyUp(RightKey))
        horizontalMovement = false;
    if (in.GetKeyDown(PickKey) && currentPickupCollided)
        PickItem(this, ButtonEventArgs(true));
}

void PlayerBehaviour::FixedUpdate() {
    if (dead) {
        horizontalMovement = false;
        return;
    }
    if (!body)
        return;
    // The whole velocity is written on each physics step, so a push from a collision lasts no
    // longer than until the next step.
    if (horizontalMovement) {
        body->SetVelocity(horizontalSpeed);
    } else {
        horizontalSpeed.x = 0;
        body->SetVelocity({0, 0});
    }
}

// ------------------------------------------------------------------ moving

void PlayerBehaviour::moveLeft() {
    horizontalMovement = true;
    horizontalSpeed.x = -Speed;
    if (skeletonAnimation && skeletonAnimation->valid())
        skeletonAnimation->skeleton().flipX = true;
    lookingLeft = true;
}

void PlayerBehaviour::moveRight() {
    horizontalMovement = true;
    horizontalSpeed.x = Speed;
    if (skeletonAnimation && skeletonAnimation->valid())
        skeletonAnimation->skeleton().flipX = false;
    // The direction is kept even without a valid skeleton; Start copies lookingLeft to flipX once
    // there is one.
    lookingLeft = false;
}

void PlayerBehaviour::MoveLeft(Sender, const ButtonEventArgs& e) {
    if (e.pressed)
        moveLeft();
    else
        horizontalMovement = false;
}

void PlayerBehaviour::MoveRight(Sender, const ButtonEventArgs& e) {
    if (e.pressed)
        moveRight();
    else
        horizontalMovement = false;
}

void PlayerBehaviour::SetSpeed() {
    ICharacterController* cc = ICharacterController::Instance();
    const float s = cc ? static_cast<float>(cc->GetStatsOfSelectedCharacter().speed) : 0.0f;
    // Each point of the stat adds a tenth: Speed 5 with stat 2 gives 5 + 5 * 2 / 10 = 6. The
    // result is the base of the next call, so a second call would give 7.2.
    Speed = Speed + Speed * s / 10.0f;
}

void PlayerBehaviour::OnCollisionEnter2D(const engine::Collision& collision) {
    if (!Tagged(collision.collider, Tags::Wall))
        return;
    // Zero speed stops the body at the wall, and clearing horizontalMovement below lets Update go
    // back to idle. Moving on takes a new press.
    horizontalSpeed = {0, 0};
    if (body)
        body->SetVelocity({0, 0});
    horizontalMovement = false;
}

// ------------------------------------------------------------------ firing

void PlayerBehaviour::Fire(Sender, const ButtonEventArgs& e) {
    if (!weapon)
        return;
    if (e.pressed) {
        // An empty weapon locks firing until the drop's event or a weapon pick-up sets canShoot
        // again. Otherwise the shot itself happens inside the next condition: Fire(false) is
        // called only while canShoot holds, and the tests after it matter only when it returns
        // false. The spray is exempt from the test for at least 1 ammo.
        if (weapon->ammo == 0)
            canShoot = false;
        else if (canShoot && !weapon->Fire(false) && weapon->RaycastBased &&
                 weapon->WeaponStats() && weapon->WeaponStats()->automatic &&
                 (weapon->ammo >= 1 || weapon->WeaponStats()->type == WeaponTypes::Spray))
            // A press inside the rate-of-fire window is refused; a held automatic weapon still
            // starts firing as soon as the window has passed.
            weapon->Firing = true;
        setupAttachments();
    } else {
        weapon->Firing = false;
    }
}

void PlayerBehaviour::setFireAnimation() {
    if (!weapon)
        return;
    // Starting this animation is part of firing the double pistol, because setAnimation queues the
    // second shot.
    setAnimation(PlayerTracks::Fire,
                 WeaponAnimations::Of(WeaponAnimations::Fire, weapon->WeaponType()), false);
    FireSounds();
}

void PlayerBehaviour::FireSounds() {
    if (!weapon)
        return;
    const bool first = engine().random().value() < 0.5f;
    PlayClip(first ? weapon->FireSound1 : weapon->FireSound2);
}

void PlayerBehaviour::SecondPistolShot() {
    // A drop or a pick-up may have changed the weapon since the first shot.
    if (!weapon || weapon->WeaponType() != WeaponTypes::DoublePistol)
        return;
    FireSounds();
    weapon->Fire(true);
}

void PlayerBehaviour::setAnimation(int layer, std::string_view name, bool loop) {
    if (!spineAnimationState)
        return;
    engine::Animation* anim = spineAnimationState->data().FindAnimation(name);
    // One name is remembered for all tracks. It keeps a looping idle or run from restarting on
    // every update, but after a fire animation the next Update finds a different name and sets
    // idle or run again. Returning here also means a repeated fire request queues no extra second
    // pistol shot.
    if (name == currentAnimation)
        return;
    // A weapon drop in progress is not started over by the next completion: with loops
    // shorter than the drop (running), it would never reach its event and the emptied
    // weapon would never be thrown away.
    if (name == PlayerAnimations::DropWeapon)
        if (engine::TrackEntry* cur = spineAnimationState->GetCurrent(PlayerTracks::Drop))
            if (cur->name() == name && !cur->IsComplete())
                return;
    // The fire animation gets the length of the weapon's firing interval. With a rateOfFire of 0.5
    // the double pistol's animation lasts 0.5 s and its second shot follows after 0.5 * 0.6 = 0.3
    // s. The rifle keeps the animation's own length. The duration is set on the animation, not on
    // this one play, so it stays until it is set again.
    if (layer == PlayerTracks::Fire && weapon && anim) {
        const float rate = weapon->WeaponStats()->rateOfFire;
        const WeaponTypes t = weapon->WeaponType();
        if (t == WeaponTypes::DoublePistol) {
            anim->duration = rate;
            const uint64_t id = gameObject()->id();
            Actions::AddAction(Actions::Sequence({Actions::Delay(rate * 0.6f), Actions::Run([id] {
                                                      if (PlayerBehaviour* p = Find(id))
                                                          p->SecondPistolShot();
                                                  })}));
        } else if (t != WeaponTypes::Rifle) {
            anim->duration = rate;
        }
    }
    if (anim && name == PlayerAnimations::Pickup)
        anim->duration = 0.45f;
    if (anim && name == PlayerAnimations::DropWeapon)
        anim->duration = 1.0f;
    currentAnimation.assign(name);
    spineAnimationState->SetAnimation(layer, name, loop);
}

void PlayerBehaviour::addAnimation(int layer, std::string_view name, bool loop) {
    if (spineAnimationState)
        spineAnimationState->AddAnimation(layer, name, loop, 0);
}

void PlayerBehaviour::InformAmmoChanged(float ammo) {
    if (OnAmmoChanged_.Empty())
        return;
    // The same argument object serves every raise, so a listener that needs the value later must
    // copy it.
    ammoArgs_.value = ammo;
    OnAmmoChanged_.Raise(this, ammoArgs_);
}

// ------------------------------------------------------------------ animation callbacks

void PlayerBehaviour::CurrenAnimationStart(engine::TrackEntry& entry) {
    if (entry.name() == PlayerAnimations::ScytheAttack) {
        if (engine::TrackEntry* e = spineAnimationState->GetCurrent(PlayerTracks::Pickup))
            e->timeScale = 1.4f;
        if (engine::Bone* b =
                skeletonAnimation->skeleton().FindBone(PlayerAnimations::RightWeaponBone))
            b->rotation = -25;
    }
    // The spray's finger is set both when an entry on the hurt track starts and when it completes,
    // so an animation there does not leave another attachment showing.
    if (entry.trackIndex == PlayerTracks::Hurt && weapon &&
        weapon->WeaponType() == WeaponTypes::Spray)
        SetAttachment(WeaponAnimations::SlotFinger, "dedo");
}

void PlayerBehaviour::CurrentAnimationCompleted(engine::TrackEntry& entry) {
    if (entry.trackIndex == PlayerTracks::Hurt && weapon &&
        weapon->WeaponType() == WeaponTypes::Spray)
        SetAttachment(WeaponAnimations::SlotFinger, "dedo");
    if (entry.name() == PlayerAnimations::Pickup)
        BonesToSetupPose();
    // A finished animation that does not loop would hold its last pose over the lower tracks, so
    // the pick-up track is emptied.
    if (entry.trackIndex == PlayerTracks::Pickup)
        spineAnimationState->ClearTrack(PlayerTracks::Pickup);
    // Completion of any track leads here, including each loop of idle or run, so an emptied weapon
    // is dropped soon after its last shot without another press of the fire button.
    if (weapon && weapon->ammo == 0)
        setAnimation(PlayerTracks::Drop, PlayerAnimations::DropWeapon, false);
}

void PlayerBehaviour::AnimationEvent(engine::TrackEntry&, const engine::AnimationEvent& e) {
    // The grenade leaves at this point of the animation, so the shot matches the pose. The weapon
    // type is tested again because the weapon may have changed since the animation began.
    if (e.name() == WeaponAnimations::GrenadeShootEvent && weapon &&
        weapon->WeaponType() == WeaponTypes::Grenade) {
        FireSounds();
        weapon->Fire(false);
    }
    if (e.name() == PlayerAnimations::DropWeapon) {
        // Firing is unlocked first because SwitchToDefaultWeapon returns early while transformed,
        // and canShoot would otherwise stay false.
        canShoot = true;
        SwitchToDefaultWeapon();
    }
}

// ------------------------------------------------------------------ equipping

void PlayerBehaviour::SetWeapon(IWeapon* w) {
    auto* weap = dynamic_cast<Weapon*>(w);
    // Null or another kind of IWeapon changes nothing, so callers can pass on a failed lookup and
    // the player keeps the current weapon.
    if (!weap)
        return;
    // The old weapon is switched off before the new one is switched on. This order also works when
    // both are the same object: it ends up active, with its ammo refilled.
    if (weapon)
        weapon->gameObject()->SetActive(false);
    weapon = weap;
    weapon->SetAmmo(weapon->WeaponStats()->ammo);
    setupAttachments();
    weapon->gameObject()->SetActive(true);
    weapon->Attach(transform());
    InformAmmoChanged(weapon->ammo);
}

void PlayerBehaviour::SwitchToDefaultWeapon() {
    // The monster form keeps its empty hands. Otherwise the weapon that returns is the spray,
    // whatever DefaultWeapon holds.
    if (transformed)
        return;
    if (weapon)
        weapon->gameObject()->SetActive(false);
    BonesToSetupPose();
    PlayClip(ReloadSound);
    if (WeaponController* wc = WeaponController::Get())
        if (Weapon* spray = wc->GetWeapon(WeaponTypes::Spray))
            SetWeapon(spray);
}

void PlayerBehaviour::setupAttachments() {
    if (!weapon || transformed || !skeletonAnimation || !skeletonAnimation->valid())
        return;
    const WeaponTypes t = weapon->WeaponType();
    using WA = WeaponAnimations;
    // The special weapon looks different for each character, so its attachment is chosen by
    // character instead of by weapon type.
    if (t == WeaponTypes::SpecialWeapon) {
        SetAttachment(WA::SlotRightWeapon,
                      WA::SpecialWeaponAttachments[static_cast<size_t>(SelectedCharacter())]);
    } else {
        SetAttachment(WA::SlotRightWeapon, WA::Of(WA::Attachments, t));
        SetAttachment(WA::SlotLeftWeapon, WA::Of(WA::AttachmentsSlot2, t));
    }
    SetAttachment(WA::SlotFinger, WA::Of(WA::FingerAttachments, t));
    SetAttachment(WA::SlotRightHand, WA::Of(WA::RightHandAttachments, t));
    SetAttachment(WA::SlotLeftHand, WA::Of(WA::LeftHandAttachments, t));
}

void PlayerBehaviour::SetAttachment(std::string_view slot, std::string_view attachment) {
    if (skeletonAnimation && skeletonAnimation->valid())
        skeletonAnimation->skeleton().SetAttachment(slot, attachment);
}

void PlayerBehaviour::BonesToSetupPose() {
    if (skeletonAnimation && skeletonAnimation->valid())
        skeletonAnimation->skeleton().SetBonesToSetupPose();
}

void PlayerBehaviour::Transform() {
    // Set before the slots are changed: while it holds, setupAttachments, SwitchToDefaultWeapon
    // and SetAllToSexyState return early and leave the open hands alone.
    transformed = true;
    SetAttachment(WeaponAnimations::SlotRightHand, PlayerAnimations::OpenHand);
    SetAttachment(WeaponAnimations::SlotLeftHand, PlayerAnimations::OpenHand);
    SetAttachment(WeaponAnimations::SlotFinger, "");
    SetAttachment(WeaponAnimations::SlotRightWeapon, "");
    SetAttachment(WeaponAnimations::SlotLeftWeapon, "");
    if (eyeBlink)
        eyeBlink->Reset();
}

void PlayerBehaviour::SetAllToSexyState() {
    // The monster form owns the slots until its attack ends (the skeleton's scythe would go back
    // to the weapon on every pick-up press).
    if (transformed)
        return;
    // The setup pose resets the weapon, hand and eye slots along with the rest, so the eyes and
    // the held weapon's attachments have to be put back afterwards.
    if (skeletonAnimation && skeletonAnimation->valid())
        skeletonAnimation->skeleton().SetSlotsToSetupPose();
    if (eyeBlink)
        eyeBlink->Reset();
    setupAttachments();
}

void PlayerBehaviour::setEyeAttachments(std::string_view leftEye, std::string_view rightEye) {
    SetAttachment(PlayerAnimations::LeftEye, leftEye);
    SetAttachment(PlayerAnimations::RightEye, rightEye);
}

void PlayerBehaviour::OnSkinChanged() {
    // Resetting the slots brings up the new skin's own attachments, and the current eye frame is
    // then written over them. Weapon attachments are reset too; after a pick-up, the last call in
    // PickItem restores them. The Normal character only has its blinking stopped.
    if (SelectedCharacter() != CharacterType::Normal) {
        if (skeletonAnimation && skeletonAnimation->valid())
            skeletonAnimation->skeleton().SetSlotsToSetupPose();
        if (eyeBlink) {
            eyeBlink->Set();
            eyeBlink->SetBlinking(true);
        }
    } else if (eyeBlink) {
        eyeBlink->SetBlinking(false);
    }
}

// ------------------------------------------------------------------ damage, healing, death

void PlayerBehaviour::TakeDamage(engine::Vector2, float damage, WeaponTypes source) {
    if (untouchable || dead)
        return;
    // A transformed werewolf or skeleton takes no damage at all, while the other forms can still
    // be hurt.
    if (transformed) {
        const CharacterType c = SelectedCharacter();
        if (c == CharacterType::Werewolve || c == CharacterType::Skeleton)
            return;
    }
    // Recorded before health changes, so whatever OnDeath sets off can already read what caused
    // the last hit.
    LastDamageCausedBy = source;
    // Each point of resistance takes off a tenth: damage 20 with resistance 3 becomes 20 - 3 * 20
    // / 10 = 14, and resistance 10 leaves nothing.
    damage = damage - Resistance() * damage / 10.0f;
    if (undamaged && damage > 0)
        undamaged = false;
    // Health can be used up while dead is still false, namely while the continue offer is open.
    // Further hits then change nothing.
    if (health <= 0)
        return;
    health -= damage;
    setAnimation(PlayerTracks::Hurt, PlayerAnimations::Hurt, false);
    if (GameController* gc = controller())
        gc->UpdateLifeBar();
    if (health <= 0)
        OnDeath();
    // Raised after OnDeath, so on the final hit listeners may find the player already dead or the
    // continue offer open.
    const HealthEventArgs args(damage, health);
    OnDamageTaken.Raise(this, args);
}

void PlayerBehaviour::Heal(float amount) {
    if (dead)
        return;
    const float old = health;
    // The amount is a percentage of the starting health: with healthbase 100 and health 60, an
    // amount of 25 gives 85.
    health = health + healthbase * amount / 100.0f;
    GameController* gc = controller();
    // Only the heal that crosses the threshold counts. Starting above NearDeathValue, or ending at
    // or below it, does not trigger the check.
    if (old <= NearDeathValue && health > NearDeathValue && gc && gc->achievements)
        gc->achievements->CheckAchievement(AchievementCodes::NEARDEATH_RECOVERY_ACHIEVEMENT);
    if (gc)
        gc->UpdateLifeBar();
    float change = amount;
    if (health > MaxHealth) {
        change = health - MaxHealth;
        health = MaxHealth;
    }
    const HealthEventArgs args(change, health);
    OnHealed.Raise(this, args);
}

void PlayerBehaviour::OnDeath() {
    if (dead || showingContinue)
        return;
    GameController* gc = controller();
    // Time stands still from here, so each way out must set timeScale back to 1; Revive and
    // onContinuePopupCanceled both do. The flag set next keeps a second call from opening another
    // offer.
    engine().time().timeScale = 0;
    showingContinue = true;
    if (gc && gc->GameUI)
        gc->GameUI->SetActive(false);
    if (gc && gc->SoundController)
        gc->SoundController->SetSoundPitch(0.5f);
    // The offer is made once per player. A later death, or ForceDeath, goes straight to the end of
    // the game.
    if (VideoOffered || ForceDeath) {
        onContinuePopupCanceled();
        return;
    }
    VideoOffered = true;
    IContinuePopup* popup =
        gc && gc->continuePopup ? gc->continuePopup->GetComponent<IContinuePopup>() : nullptr;
    if (!popup) {
        // Nothing can resolve the offer: the game would stay frozen. Declined.
        onContinuePopupCanceled();
        return;
    }
    const uint64_t id = gameObject()->id();
    // The first callback is for declining and the second for accepting. ShowRewarded, used in
    // onContinuePopupSuccess, takes its callbacks the other way round, success first.
    popup->Show(
        [id] {
            if (PlayerBehaviour* p = Find(id))
                p->onContinuePopupCanceled();
        },
        [id] {
            if (PlayerBehaviour* p = Find(id))
                p->onContinuePopupSuccess();
        });
}

void PlayerBehaviour::onContinuePopupSuccess() {
    IAdsImplementation* ads = IAdsImplementation::Instance();
    if (!ads) {
        // Accepted with no advert service, while the game is frozen: taken as declined.
        onContinuePopupCanceled();
        return;
    }
    const uint64_t id = gameObject()->id();
    ads->ShowRewarded(
        rewardedContinuePlacement,
        [id] {
            if (PlayerBehaviour* p = Find(id))
                p->Revive();
        },
        [id] {
            if (PlayerBehaviour* p = Find(id))
                p->onContinuePopupCanceled();
        });
}

void PlayerBehaviour::Revive() {
    // Revival is valid only while the offer is open, so a repeated success callback does not
    // refill health or count another revive.
    if (!showingContinue)
        return;
    GameController* gc = controller();
    if (gc && gc->SoundController)
        gc->SoundController->SetSoundPitch(1.0f);
    untouchable = true;
    timeAcumUntouchable = 0;
    engine().time().timeScale = 1;
    health = MaxHealth;
    ++revives;
    if (gc) {
        if (gc->GameUI)
            gc->GameUI->SetActive(true);
        gc->UpdateLifeBar();
        if (gc->superAttacksController)
            gc->superAttacksController->AirStrikeToContinue();
    }
    showingContinue = false;
}

void PlayerBehaviour::onContinuePopupCanceled() {
    if (dead)
        return;
    GameController* gc = controller();
    // Time must run again before the death animation starts, or it would stay on its first frame.
    engine().time().timeScale = 1;
    if (gc && gc->SoundController)
        gc->SoundController->SetSoundPitch(1.0f);
    // Blinking is stopped before the eyes are closed; otherwise the blinker's next frame could
    // open them again.
    if (SelectedCharacter() != CharacterType::Normal && eyeBlink) {
        eyeBlink->SetBlinking(false);
        setEyeAttachments(PlayerAnimations::ClosedEye, PlayerAnimations::ClosedEye);
    }
    // With dead set, Update returns before it picks idle or run, so the death animation started
    // below is not replaced.
    dead = true;
    if (body)
        body->SetVelocity({0, 0});
    if (spineAnimationState) {
        spineAnimationState->ClearTracks();
        setAnimation(PlayerTracks::Base, PlayerAnimations::Death, false);
        spineAnimationState->timeScale = gc ? gc->OnDeathSlowmoScale : 0.5f;
    }
    if (gc)
        gc->InitGameOver(false);
    showingContinue = false;
}

// ------------------------------------------------------------------ pickups

void PlayerBehaviour::SetPickupButton(bool activated) {
    pickupArgs_.activated = activated;
    OnPickupButtonStateChange_.Raise(this, pickupArgs_);
}

void PlayerBehaviour::PlayClip(const engine::ClipRef& clip) {
    ArmsSound::Play(clip, SoundPitch(), fallbackAudio);
}

void PlayerBehaviour::OnTriggerEnter2D(engine::Collider* other) {
    GameController* gc = controller();
    IPickupCase* box = CaseOf(other);
    // At full health the pick-up is left lying. OnTriggerStay2D takes it later if health falls
    // below 100 while the player still touches it.
    if (Tagged(other, Tags::HealthPickup) && health < MaxHealth) {
        if (box) {
            Heal(box->Health());
            PlayClip(GrabPickupSound);
            box->freePickup();
        }
    } else if (Tagged(other, Tags::Brain)) {
        if (gc)
            gc->OnBrainPickup();
        PlayClip(GrabPickupSound);
        if (box)
            box->freePickup();
    } else if (Tagged(other, Tags::DiamondPickUp)) {
        if (gc)
            gc->OnDiamondPickup(box ? box->Diamond() : 0);
        PlayClip(GrabPickupSound);
        if (box)
            box->freePickup();
    }
    // For a transformed player, touching an enemy is the attack. OnTriggerStay2D repeats it while
    // contact lasts, and enemies already dying are passed over.
    if (Tagged(other, Tags::Enemy) && transformed) {
        IEntity* zombie = EntityOf(other);
        if (zombie && !zombie->IsDying() && gc && gc->superAttacksController)
            gc->superAttacksController->MeleeAttack(other);
    }
}

void PlayerBehaviour::OnTriggerStay2D(engine::Collider* other) {
    const bool active = other && other->gameObject()->activeInHierarchy();
    // The case is noted again on every contact report, so with two overlapping cases the one
    // reported last is the one PickItem takes.
    if (Tagged(other, Tags::WeaponPickup) && active) {
        currentPickupCollided = other;
        SetPickupButton(true);
    } else if (Tagged(other, Tags::HealthPickup) && health < 100) {
        if (IPickupCase* box = CaseOf(other)) {
            Heal(box->Health());
            box->freePickup();
        }
    } else if (Tagged(other, Tags::CharacterPickup) && active) {
        if (transformed) {
            SetPickupButton(false);
        } else {
            currentPickupCollided = other;
            SetPickupButton(true);
        }
    } else if (Tagged(other, Tags::Enemy) && transformed) {
        IEntity* zombie = EntityOf(other);
        GameController* gc = controller();
        if (zombie && !zombie->IsDying() && gc && gc->superAttacksController)
            gc->superAttacksController->MeleeAttack(other);
    }
}

void PlayerBehaviour::OnTriggerExit2D(engine::Collider* other) {
    // Only leaving the remembered case hides the button; stepping out of a neighbouring one
    // changes nothing.
    if (other && other == currentPickupCollided) {
        currentPickupCollided = nullptr;
        SetPickupButton(false);
    }
}

void PlayerBehaviour::DetectWeaponPickup(engine::Collider* collider) {
    IPickupCase* box = CaseOf(collider);
    // Weapon cases are refused while transformed; DetectCharacterPickup has no such test.
    if (box && box->PickupEnabled() && !transformed) {
        currentPickupCollided = collider;
        SetPickupButton(true);
    } else {
        SetPickupButton(false);
    }
}

void PlayerBehaviour::DetectCharacterPickup(engine::Collider* collider) {
    IPickupCase* box = CaseOf(collider);
    if (box && box->PickupEnabled()) {
        currentPickupCollided = collider;
        SetPickupButton(true);
    } else {
        SetPickupButton(false);
    }
}

void PlayerBehaviour::PickItem(Sender, const ButtonEventArgs&) {
    engine::Collider* c = currentPickupCollided;
    IPickupCase* box = CaseOf(c);
    if (c && c->gameObject()->activeInHierarchy() && box && box->PickupEnabled()) {
        setAnimation(PlayerTracks::Pickup, PlayerAnimations::Pickup, false);
        if (Tagged(c, Tags::WeaponPickup))
            SetWeaponFromPickUp(c);
        else if (Tagged(c, Tags::CharacterPickup))
            SetCharacterFromPickUp(c);
        // The case has been released by now, so its collider must not be kept for another press.
        currentPickupCollided = nullptr;
        SetPickupButton(false);
    }
    SetAllToSexyState();
}

void PlayerBehaviour::SetWeaponFromPickUp(engine::Collider* collider) {
    GameController* gc = controller();
    IPickupCase* box = CaseOf(collider);
    if (gc)
        gc->OnBoxPickup();
    IWeapon* inside = box ? box->WeaponInside() : nullptr;
    // A Normal character cannot use the special weapon and gets the spray in its place. The weapon
    // is read from the case before freePickup gives the case back.
    if (inside && inside->StatsType() == WeaponTypes::SpecialWeapon &&
        SelectedCharacter() == CharacterType::Normal) {
        if (WeaponController* wc = WeaponController::Get())
            SetWeapon(wc->GetWeapon(WeaponTypes::Spray));
    } else if (inside) {
        SetWeapon(inside);
    }
    PlayClip(GrabPickupSound);
    if (box)
        box->freePickup();
    // A pick-up cancels a drop in progress. Left running, the drop would reach its event and
    // exchange the new weapon for the spray. As that event will no longer come, canShoot is
    // restored here.
    BonesToSetupPose();
    if (spineAnimationState)
        spineAnimationState->ClearTrack(PlayerTracks::Drop);
    canShoot = true;
}

void PlayerBehaviour::SetCharacterFromPickUp(engine::Collider* collider) {
    GameController* gc = controller();
    IPickupCase* box = CaseOf(collider);
    if (gc)
        gc->OnBoxPickup();
    if (gc && gc->skinManager && box)
        gc->skinManager->ChangeSkin(box->characterInside());
    PlayClip(GrabPickupSound);
    // Read after ChangeSkin, because both the super attack button and the weapon check below
    // depend on the new character.
    const bool normal = SelectedCharacter() == CharacterType::Normal;
    if (gc && gc->uiController)
        if (engine::GameObject* b = gc->uiController->GetSuperAttacksButton())
            b->SetActive(!normal);
    // Turning Normal while holding the special weapon would break the rule kept in Update and
    // SetWeaponFromPickUp, so the spray takes over.
    if (normal && weapon && weapon->WeaponType() == WeaponTypes::SpecialWeapon)
        SwitchToDefaultWeapon();
    if (box)
        box->freePickup();
    if (auto* animator = GetComponentInChildren<engine::Animator>())
        animator->SetTrigger("transformation");
}

} // namespace game
