#pragma once
// The player's character in the game scene: walks left and right along the street, plays its
// skeleton's animations on several tracks, fires the equipped weapon, takes damage and heals,
// offers one continue when health runs out and otherwise ends the run, collects pickups by
// touch or with the pick-up button, and knows whether it wears a special attack's monster
// form. Everything runs on the main thread, from the frame, the physics step, contacts,
// animation callbacks and button handlers.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/audio/AudioClip.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IEntity.h"
#include "game/shared/IRunPlayer.h"
#include "game/shared/IWeaponHolder.h"

#include <string>
#include <string_view>

namespace engine {
class AudioSource;
class BoxCollider2D;
class Collider;
class Rigidbody2D;
class SkeletonAnimation;
class AnimationState;
struct AnimationEvent;
struct TrackEntry;
} // namespace engine

namespace game {

class BoneSwitcher;
class EyeBlink;
class Weapon;
class GameController;

namespace detail {
// The run controller's health() and MaxHealth() are the designer fields of the same names
// here; a data member cannot override a function, so this base forwards them.
class RunPlayerBase : public IRunPlayer {
public:
    float health() const final { return CurrentHealth(); }
    float MaxHealth() const final { return CurrentMaxHealth(); }

protected:
    virtual float CurrentHealth() const = 0;
    virtual float CurrentMaxHealth() const = 0;
    ~RunPlayerBase() = default;
};
} // namespace detail

class PlayerBehaviour : public engine::Component,
                        public detail::RunPlayerBase,
                        public IHealthEvents,
                        public IWeaponHolder {
public:
    // --- settings (designer values; the code defaults) ---
    // Horizontal speed in world units per second; raised once per run by SetSpeed.
    float Speed = 0.06f;
    float health = 100;
    float MaxHealth = 100;
    // Health at or below which the player counts as near death.
    float NearDeathValue = 20;
    WeaponTypes DefaultWeapon = WeaponTypes::Water;
    // A display-only character: no weapon on the first frame, no game-end subscription.
    bool isDummyPlayer = false;
    // The death sound is played by the run's sound phases, not here.
    engine::ClipRef DieSound, GrabPickupSound, ReloadSound;
    // Per weapon type, the muzzle object of the right and of the left hand.
    BoneSwitcher* RightShootBones = nullptr;
    BoneSwitcher* LeftShootBones = nullptr;
    // The rewarded-advert placement of the continue offer.
    std::string rewardedContinuePlacement = "rewardedContinue";
    // Sounds go through the run's sound controller; without one, through this source.
    engine::AudioSource* fallbackAudio = nullptr;
    // Desktop keys: fire (held for automatic fire), move, take the case within reach.
    engine::Key FireKey = engine::Key::A;
    engine::Key LeftKey = engine::Key::Left;
    engine::Key RightKey = engine::Key::Right;
    engine::Key PickKey = engine::Key::Up;

    // --- run-time state ---
    float healthbase = 100;
    engine::Vector2 horizontalSpeed;
    engine::Rigidbody2D* body = nullptr;
    WeaponTypes LastDamageCausedBy = WeaponTypes::GameGod;
    Weapon* weapon = nullptr;
    engine::Vector2 temp;
    engine::Collider* currentPickupCollided = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::AnimationState* spineAnimationState = nullptr;
    EyeBlink* eyeBlink = nullptr;
    bool dead = false;
    bool horizontalMovement = false;
    bool undamaged = true;
    bool lookingLeft = true;
    bool transformed = false;
    bool canShoot = true;
    bool firstFrameFlag = true;
    std::string currentAnimation;
    bool showingContinue = false;
    float timeAcumUntouchable = 0;
    bool untouchable = false;
    bool VideoOffered = false;
    // Continues won by a watched advert this run.
    int revives = 0;
    bool ForceDeath = false;

    // --- events (sender: this) ---
    GameEvent<HealthEventArgs> OnDamageTaken;
    GameEvent<HealthEventArgs> OnHealed;
    GameEvent<PickupButtonChangeEventArgs> OnPickupButtonStateChange_;
    GameEvent<CounterChangeEventArgs> OnAmmoChanged_;

    PlayerBehaviour();

    // --- button handlers (HUD, auto-play bot, run controller) ---
    // Pressed: start moving that way (once per press); released: stop.
    void MoveLeft(Sender sender, const ButtonEventArgs& e) override;
    void MoveRight(Sender sender, const ButtonEventArgs& e) override;
    // Pressed: shoot once (automatic weapons keep shooting); released: stop automatic fire.
    void Fire(Sender sender, const ButtonEventArgs& e) override;
    // Takes the case within reach (a press finds it; a release finds none).
    void PickItem(Sender sender, const ButtonEventArgs& e) override;

    // --- IEntity ---
    // Zombies and the run controller; `location` is not used.
    void TakeDamage(engine::Vector2 location, float damage, WeaponTypes source) override;
    // amount is a percentage of healthbase.
    void Heal(float amount) override;
    // Equips a weapon with full ammunition; a weapon that is not a Weapon is ignored.
    void SetWeapon(IWeapon* weapon) override;
    bool IsDying() const override { return dead; }

    // --- IHealthEvents ---
    engine::HandlerId AddOnDamageTaken(GameHandler<HealthEventArgs> h) override {
        return OnDamageTaken.Add(h);
    }
    void RemoveOnDamageTaken(engine::HandlerId id) override { OnDamageTaken.Remove(id); }
    engine::HandlerId AddOnHealed(GameHandler<HealthEventArgs> h) override {
        return OnHealed.Add(h);
    }
    void RemoveOnHealed(engine::HandlerId id) override { OnHealed.Remove(id); }

    // --- IRunPlayer ---
    GameEvent<CounterChangeEventArgs>& OnAmmoChanged() override { return OnAmmoChanged_; }
    GameEvent<PickupButtonChangeEventArgs>& OnPickupButtonStateChange() override {
        return OnPickupButtonStateChange_;
    }
    // Speed ← Speed + Speed × stats.speed / 10, once per run.
    void SetSpeed() override;
    bool isNearDeath() const override { return health <= NearDeathValue; }
    bool isUndamaged() const override { return undamaged; }
    void SetHealth(float h) override { health = h; }
    engine::Component* skeleton() override;
    void SetForceDeath(bool force) override { ForceDeath = force; }
    IWeapon* GetWeapon() override;
    // Slots to their setup attachments, eyes reset, weapon attachments again.
    void SetAllToSexyState() override;
    bool IsDead() const override { return dead; }
    bool isTransformed() const override { return transformed; }

    // --- operations ---
    // Equips the spray, the fallback weapon (nothing while transformed).
    void SwitchToDefaultWeapon();
    // Enters the monster form of a special attack.
    void Transform();
    // Starts an animation on a track unless that name is the last one started here.
    void setAnimation(int layer, std::string_view name, bool loop);
    // Queues an animation after the current one on that track, no delay.
    void addAnimation(int layer, std::string_view name, bool loop);
    // Called by the weapon for every shot but the double pistol's second: the weapon's firing
    // animation and one of its fire sounds.
    void setFireAnimation() override;
    // The weapon, finger and hand attachments of the equipped weapon.
    void setupAttachments();
    // Raises OnAmmoChanged when it has subscribers.
    void InformAmmoChanged(float ammo) override;
    void setEyeAttachments(std::string_view leftEye, std::string_view rightEye);
    // Restarts or stops blinking for the current skin.
    void OnSkinChanged();
    // Reach tests for a weapon and a character case.
    void DetectWeaponPickup(engine::Collider* collider);
    void DetectCharacterPickup(engine::Collider* collider);
    void reloadGun() { canShoot = true; }
    // Death: freezes the game and offers the continue once per run; see the .cpp.
    void OnDeath();

    // --- properties ---
    bool CanShoot() const { return canShoot; }
    void SetCanShoot(bool v) override { canShoot = v; }
    Weapon* GetEquippedWeapon() const { return weapon; }
    // --- what the weapons read of their holder ---
    bool HolderLooksLeft() const override { return lookingLeft; }
    bool HolderSkeletonFlipped() const override;
    IWeapon* HeldWeapon() const override;
    engine::GameObject* MuzzleOf(bool leftHand, WeaponTypes type) const override;
    // The selected character (PlayerData.skin), Normal without a progress store.
    CharacterType SelectedCharacter() const;
    // Pitch of this Part's sounds: the skeleton's animation time scale.
    float SoundPitch() const;
    // The centre of the body's solid box, the origin of hit-scan rays.
    engine::Vector2 BodyCenter() const override;
    engine::BoxCollider2D* bodyCollider = nullptr;

    // --- engine hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision& collision) override;
    void OnTriggerEnter2D(engine::Collider* other) override;
    void OnTriggerStay2D(engine::Collider* other) override;
    void OnTriggerExit2D(engine::Collider* other) override;

protected:
    float CurrentHealth() const override { return health; }
    float CurrentMaxHealth() const override { return MaxHealth; }

private:
    void moveLeft();
    void moveRight();
    void onGameEnd(Sender sender, const EventArgs& e);
    void LowRateChecks();
    void CurrentAnimationCompleted(engine::TrackEntry& entry);
    void CurrenAnimationStart(engine::TrackEntry& entry);
    void AnimationEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e);
    void onContinuePopupSuccess();
    void onContinuePopupCanceled();
    void Revive();
    void SetWeaponFromPickUp(engine::Collider* collider);
    void SetCharacterFromPickUp(engine::Collider* collider);
    void PlayClip(const engine::ClipRef& clip);
    void FireSounds();
    void SecondPistolShot();
    void BonesToSetupPose();
    void SetAttachment(std::string_view slot, std::string_view attachment);
    void SetPickupButton(bool activated);
    GameController* controller() const;
    float Resistance() const;

    engine::HandlerId gameEndId_ = 0;
    PickupButtonChangeEventArgs pickupArgs_;
    CounterChangeEventArgs ammoArgs_;
};

} // namespace game
