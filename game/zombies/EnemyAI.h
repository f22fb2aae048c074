#pragma once
// The component on every zombie. A zombie walks along the street towards the player, turns
// whenever the player passes it, stops to attack while it touches the player (or a minion),
// flinches when hit, can be thrown up by the sand storm, and dies with an animation that ends
// in a dropped brain (diamonds for the boss); 3 s after death its body fades and it goes back
// to its spawner's pool. All damage comes through TakeDamage. Zombies are pooled: never created
// or destroyed during a run. Main thread only.
//
// Object layout (see ZombieTemplates): the root, named "Enemy" and tagged "Enemy", carries
// the rigid body, the trigger box collider and this component, on layer "Enemies" while alive
// and "DeadBody" after death; child "Body" (enemyBody) carries the skeleton and is the part
// that faces left or right; child "Feet" is a small solid box on layer "DeadBody" that stands
// the zombie on the floor; a Big zombie has the child "HpBar".
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Renderer.h"
#include "game/actions/Clock.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IEntity.h"
#include "game/shared/IFadeFreed.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class AudioSource;
class BoxCollider2D;
class Rigidbody2D;
class SkeletonAnimation;
struct AnimationEvent;
struct TrackEntry;
} // namespace engine

namespace game {

class EnemySpawn;
class ColorSwaper;

class EnemyAI : public engine::Component, public IEntity, public IHealthEvents, public IFadeFreed {
public:
    // Raised with the fraction of savedLife a hit removed (an Ultra with bossEnemy only).
    using UpdateHpBarEvent = engine::Event<float>;

    // --- designer values (constructor defaults) ---
    EnemyTypes EnemyType = EnemyTypes::Ultra;
    float StartingHealth = 100;
    float StartingHealthVariation = 0.25f;
    float SpeedBase = 1;
    float SpeedVariation = 0.25f;
    float DamageProvoked = 5;
    float RepeatDamageTime = 2;
    int ExperienceDrop = 0;
    int amountOfBrainsToDrop = 1;
    bool bossEnemy = false;
    float SpecialZombieProbability = 0;
    float SpecialZombieHealth = 0;
    float SpecialZombieDamage = 0;
    int SpecialZombieExperienceDrop = 0;
    float fallingDamage = 200;
    std::string WalkingAnimation = "caminata", DeathAnimation = "muerte",
                AttackAnimation = "ataque", HurtAnimation = "daño", IdleAnimation = "quieto";
    std::string BWalkingAnimation = "enemigo caminata", BDeathAnimation = "enemigo muerte",
                BAttackAnimation = "enemigo ataque", BHurtAnimation = "enemigo daño ultra",
                BIdleAnimation = "quieto";
    std::string UWalkingAnimation = "enemigo caminata", UDeathAnimation = "enemigo muerte",
                UAttackAnimation = "enemigo ataque ultra", UHurtAnimation = "enemigo daño",
                UIdleAnimation = "quieto";
    engine::ClipRef DieSound, GotHitSound, Attacking, Attacking2, Walking, Walking2;
    // Child that carries the skeleton and faces left or right.
    engine::GameObject* enemyBody = nullptr;
    // Small health bar above a Big zombie; the renderer's object is scaled along x.
    engine::GameObject* HpBar = nullptr;
    engine::Renderer* hpBarSpriterenderer = nullptr;
    // Effect shown while a Basic turns into a Special (its animator has the trigger
    // "transform"; a ColorSwaper on it makes the super zombie glow).
    engine::GameObject* transformAnimationObject = nullptr;
    // Skin worn while a Special (empty keeps the skin) and how much bigger its body grows.
    std::string specialSkin;
    float specialScale = 1;

    // --- run-time state ---
    EnemySpawn* SpawnSource = nullptr;
    // In its spawner's list of ready zombies (kept by the spawner).
    bool inPool = false;
    float health = 0;
    float savedLife = 0;
    float Speed = 0;
    // Signed horizontal velocity: negative while facing left.
    float currentSpeed = 0;
    WeaponTypes LastDamageCausedBy = WeaponTypes::GameGod;
    float lastTimeDamageProvoked = 0;
    bool receivingDamage = false;
    bool inAttackState = false;
    bool touchingPlayer = false;
    bool knockedUp = false;
    bool rotating = false;
    bool dead = false;
    bool disabled = false;
    bool fadding = false;
    bool lookingLeft = false;
    // Last animation requested; empty after an attack or a hurt ends.
    std::string currentAnimation;
    engine::Vector3 savedSize{1, 1, 1};
    int savedExperienceDrop = 0;
    float savedZombieDamage = 0;
    engine::Vector3 leftLimit{-1000, 0, 0}, rightLimit{1000, 0, 0};
    engine::Vector2 brainDropPlace{2, -2.241f};
    std::unique_ptr<GameScripts::Utilities::Clock> ultraFootStepClock;
    engine::AudioSource* footstepAudioSource = nullptr;
    engine::GameObject* EnemyBossHpBar = nullptr;
    UpdateHpBarEvent OnTakeDamageHPBar;
    // Never raised by a zombie; present for the shared interface.
    GameEvent<HealthEventArgs> OnDamageTaken;
    GameEvent<HealthEventArgs> OnHealed;

    EnemyAI();
    ~EnemyAI() override;

    // --- properties ---
    bool KnockedUp() const { return knockedUp; }
    float Health() const { return health; }
    void SetHealth(float h) { health = h; }
    bool isDead() const override { return dead; }
    void SetIsDead(bool d) { dead = d; }
    engine::SkeletonAnimation* Skeleton() const { return skeleton_; }

    // --- IEntity ---
    // See the header comment: ignored while dead or disabled; a weapon proper (Shotgun ..
    // SpecialWeapon) is boosted by the selected character's attack stat; acid rain cannot take
    // an Ultra below half its drawn health. May kill (or transform) the zombie.
    void TakeDamage(engine::Vector2 location, float damage, WeaponTypes weapon) override;
    void Heal(float quantity) override { (void)quantity; }
    void SetWeapon(IWeapon* weapon) override { (void)weapon; }
    // True from death until recycled: no longer a target.
    bool IsDying() const override { return disabled; }

    // --- IHealthEvents ---
    engine::HandlerId AddOnDamageTaken(GameHandler<HealthEventArgs> h) override {
        return OnDamageTaken.Add(h);
    }
    void RemoveOnDamageTaken(engine::HandlerId id) override { OnDamageTaken.Remove(id); }
    engine::HandlerId AddOnHealed(GameHandler<HealthEventArgs> h) override {
        return OnHealed.Add(h);
    }
    void RemoveOnHealed(engine::HandlerId id) override { OnHealed.Remove(id); }

    // --- operations ---
    // Sand storm: the zombie is knocked up (the caller applies the force and the spin).
    void Knockup(engine::Vector2 location, float damage);
    // Deals its remaining health as damage from GameGod at its own position.
    void Kill();
    // Faces the player (nothing while dead, or within half the collider's width of it).
    void Flip();
    // Copies the Big or Ultra animation names in; other kinds keep theirs.
    void SetBigAnimations();
    // Spawner, after activation: tracks cleared, setup pose, walking in a loop.
    void Revive();
    // Spawner, when taking the zombie back: alive, on "Enemies", white, setup pose, upright,
    // scale (0.4, 0.4, 1); a Special turns back into a Basic.
    void Reset();
    // The pool, when it makes the zombie: wakes the parts shown only later (the
    // transformation effect), so that their first showing never reaches the heap.
    void Prime();
    // Hands the zombie back to its spawner (nothing without one).
    void Free(void* param);
    void FreeAfterFade() override { Free(nullptr); }
    // 3 s after death: the body starts fading (the fader recycles it at the end).
    void ForceFree();
    engine::HandlerId AddOnTakeDamageHPBar(UpdateHpBarEvent::Handler h) {
        return OnTakeDamageHPBar.Add(h);
    }
    void RemoveOnTakeDamageHPBar(engine::HandlerId id) { OnTakeDamageHPBar.Remove(id); }

    // Attacks a target (the player's object or a minion's) when RepeatDamageTime has passed.
    void Attack(engine::GameObject* target);

    // --- engine hooks ---
    void Awake() override;
    // Each activation: health back to savedLife; bars shown; an Ultra's footsteps and HUD bar.
    void OnEnable() override;
    // The first-activation steps: subscriptions, drawn health and speed, saved values.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider* other) override;
    void OnTriggerStay2D(engine::Collider* other) override;
    void OnTriggerExit2D(engine::Collider* other) override;
    void OnCollisionEnter2D(const engine::Collision& collision) override;
    void HashState(engine::Hasher& h) const override;

    // Diamonds a dead Ultra drops where no remote configuration is live (enemies.json); with
    // one, its DiamondsToDropEnemyUltra_Remote.
    static inline int DiamondsToDropEnemyUltra = 5;
    static int DiamondsToDropEnemyUltra_Remote();

    // The scale every zombie is given by the pool, at death and when recycled.
    static constexpr engine::Vector3 PoolScale{0.4f, 0.4f, 1};

private:
    void setAnimation(const std::string& name, bool loop);
    void OnDeath();
    void spawnBrain();
    void TransformIntoSuperZombie();
    void DisTransformSuperZombie();
    void lifeBar(float damage);
    void updateRotation();
    void RestoreAfterKnockup();
    void RandomShout();
    void TriggerContact(engine::Collider* other);
    bool IsPlayer(const engine::Collider* other) const;
    void SetFacing(bool left);
    engine::GameObject* PlayerObject() const;

    void onGameEnd(Sender sender, const EventArgs& e);
    void onPlayerDeath(Sender sender, const EventArgs& e);
    void CurrentAnimationCompleted(engine::TrackEntry& entry);
    void CurrenAnimationStart(engine::TrackEntry& entry);
    void AnimationEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e);

    engine::SkeletonAnimation* skeleton_ = nullptr;
    engine::Rigidbody2D* body_ = nullptr;
    engine::BoxCollider2D* box_ = nullptr;
    engine::GameObject* player_ = nullptr;
    ColorSwaper* glow_ = nullptr;
    int enemiesLayer_ = 0;
    int deadBodyLayer_ = 0;
    bool subscribed_ = false;
    engine::HandlerId gameEndId_ = 0, playerDeathId_ = 0;
    uint64_t bossBarObjectId_ = 0;
    std::array<engine::ClipRef, 2> attackClips_, walkClips_;
};

} // namespace game
