/*
 * Drives one zombie from its first frame to its recycling: it walks towards the player, attacks on
 * contact, takes damage, dies, drops a reward, fades out and goes back to its spawner. Flags take
 * the place of a state machine. Trigger contacts set touchingPlayer, setAnimation and TakeDamage
 * set inAttackState and receivingDamage, and the skeleton's completion callback clears those two
 * so that walking can resume. Update acts on the flags each frame. TakeDamage leads to OnDeath,
 * and Reset has to undo its effects before the zombie is used again.
 */
#include "game/zombies/EnemyAI.h"

#include "engine/Engine.h"
#include "engine/Hash.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/colour/ColorSwaper.h"
#include "game/colour/ColorSwapperPool.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/run/GameController.h"
#include "game/shared/ICharacters.h"
#include "game/shared/IMob.h"
#include "game/shared/IRemoteConfig.h"
#include "game/zombies/EnemyBossHealthBarScript.h"
#include "game/zombies/EnemySounds.h"
#include "game/zombies/EnemySpawn.h"

#include <cmath>

namespace game {

namespace {

// Track numbers in the animation state. When an attack or a death starts, CurrenAnimationStart
// clears the tracks below it: 0 and 1 for an attack, 0 to 2 for a death.
constexpr int WalkTrack = 0;
constexpr int AttackTrack = 2;
constexpr int DeathTrack = 3;

// The player interface is not a component itself, so the cast crosses over to the component side
// of the object. A null player gives null.
engine::GameObject* ObjectOf(IRunPlayer* p) {
    auto* c = dynamic_cast<engine::Component*>(p);
    return c ? c->gameObject() : nullptr;
}

// Brings an angle into -180..180 so that turning upright takes the short way: 350 becomes -10 and
// -270 becomes 90.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180)
        a -= 360;
    if (a < -180)
        a += 360;
    return a;
}

} // namespace

EnemyAI::EnemyAI() {
    // Names up to this long are assigned without reaching the heap.
    currentAnimation.reserve(48);
}

EnemyAI::~EnemyAI() = default;

// ------------------------------------------------------------------ lifecycle

void EnemyAI::Awake() {
    body_ = GetComponent<engine::Rigidbody2D>();
    box_ = GetComponent<engine::BoxCollider2D>();
    skeleton_ = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (transformAnimationObject)
        glow_ = transformAnimationObject->GetComponent<ColorSwaper>();
    if (auto* physics = engine::PhysicsModule::Of(engine())) {
        // A negative layer number is raised to 0, so SetLayer is not given an invalid index.
        enemiesLayer_ = std::max(0, physics->NameToLayer("Enemies"));
        deadBodyLayer_ = std::max(0, physics->NameToLayer("DeadBody"));
    }
    attackClips_ = {Attacking, Attacking2};
    walkClips_ = {Walking, Walking2};
}

void EnemyAI::OnEnable() {
    // Re-enabling restores the full health that Start rolled; on the first activation Start sets
    // it again.
    health = savedLife;
    if (EnemyType == EnemyTypes::Big && HpBar)
        HpBar->SetActive(true);
    if (EnemyType == EnemyTypes::Ultra) {
        GameController* gc = GameController::Get();
        IRunHud* hud = gc ? gc->uiController : nullptr;
        if (hud) {
            // The clock is created once and restarted on later activations. Its callback captures
            // this, which holds because the zombie owns the clock.
            if (!ultraFootStepClock)
                ultraFootStepClock = std::make_unique<GameScripts::Utilities::Clock>(
                    0.4f, GameScripts::Utilities::Clock::Callback([this] { RandomShout(); }));
            ultraFootStepClock->Start();
            EnemyBossHpBar = hud->GetEnemyBossHealthBar();
            if (EnemyBossHpBar) {
                bossBarObjectId_ = EnemyBossHpBar->id();
                EnemyBossHpBar->SetActive(true);
                if (auto* bar =
                        EnemyBossHpBar->GetComponentInChildren<EnemyBossHealthBarScript>(true))
                    bar->Subscribe(this);
            }
            if (HpBar)
                HpBar->SetActive(false);
        }
    }
}

void EnemyAI::Start() {
    if (GameController* gc = GameController::Get()) {
        gameEndId_ = gc->OnGameEnd.Add<&EnemyAI::onGameEnd>(this);
        playerDeathId_ = gc->OnPlayerDeath.Add<&EnemyAI::onPlayerDeath>(this);
        subscribed_ = true;
    }
    if (!skeleton_)
        skeleton_ = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (skeleton_ && skeleton_->valid()) {
        engine::AnimationState& st = skeleton_->state();
        st.onComplete.Add<&EnemyAI::CurrentAnimationCompleted>(this);
        st.onStart.Add<&EnemyAI::CurrenAnimationStart>(this);
        st.onEvent.Add<&EnemyAI::AnimationEvent>(this);
    }
    player_ = PlayerObject();

    engine::Random& rnd = engine().random();
    // The variation is a fraction either way: a starting health of 100 with variation 0.2 gives 80
    // to 120. savedLife keeps the rolled amount as the full bar that lifeBar and the acid rain
    // limit measure against.
    savedLife = health = StartingHealth + StartingHealth * rnd.Range(-StartingHealthVariation,
                                                                     StartingHealthVariation);
    Speed = currentSpeed = SpeedBase + SpeedBase * rnd.Range(-SpeedVariation, SpeedVariation);
    // The facing may already be left (the spawner flipped it before this first frame): the
    // sign of the speed follows it.
    if (lookingLeft)
        currentSpeed = -currentSpeed;
    setAnimation(WalkingAnimation, true);
    // Speed stays unsigned for the animation rate, while currentSpeed carries the walking
    // direction in its sign.
    if (skeleton_)
        skeleton_->timeScale = Speed;
    // Flip negates the speed when it turns the zombie, so the sign and lookingLeft have to agree
    // before this call.
    Flip();
    if (!bossEnemy && HpBar)
        HpBar->SetActive(false);
    // The two limits bound where spawnBrain may drop a reward; a missing object leaves the limit
    // at its earlier value.
    if (engine::GameObject* l = engine().Find("PlayerLimitLeft"))
        leftLimit = l->transform()->position();
    if (engine::GameObject* r = engine().Find("PlayerLimitRight"))
        rightLimit = r->transform()->position();
    // These saved values are what DisTransformSuperZombie restores after the zombie has been a
    // special one.
    savedExperienceDrop = ExperienceDrop;
    savedZombieDamage = DamageProvoked;
    if (enemyBody)
        savedSize = enemyBody->transform()->localScale();
    if (body_)
        body_->SetFixedRotation(false);
    // Comes after the first walking animation was set. If the kind has other names, the next
    // walking Update sees that currentAnimation differs and starts the right one.
    SetBigAnimations();
}

void EnemyAI::OnDisable() {
    if (EnemyType == EnemyTypes::Big && bossEnemy) {
        // lifeBar shrinks this scale as damage comes in, so it is set back to full for the next
        // use.
        if (hpBarSpriterenderer)
            hpBarSpriterenderer->transform()->SetLocalScale({1, 1, 1});
        if (HpBar)
            HpBar->SetActive(false);
    }
    if (EnemyType == EnemyTypes::Ultra && EnemyBossHpBar) {
        // The HUD may have gone first (the scene is unloading): look it up by id.
        engine::GameObject* hud = engine().FindById(bossBarObjectId_);
        // The stored pointer is just compared here. If the look-up finds no object or a different
        // one, it is dropped without being followed.
        if (hud != EnemyBossHpBar)
            EnemyBossHpBar = nullptr;
        else if (auto* bar = hud->GetComponentInChildren<EnemyBossHealthBarScript>(true))
            bar->UnSubscribe(this);
        else
            hud->SetActive(false); // a bar without its script is hidden all the same
    }
}

void EnemyAI::OnDestroy() {
    GameController* gc = GameController::instance;
    // Removes both handlers so that the run controller does not call into a destroyed zombie.
    if (subscribed_ && gc) {
        gc->OnGameEnd.Remove(gameEndId_);
        gc->OnPlayerDeath.Remove(playerDeathId_);
    }
    subscribed_ = false;
}

engine::GameObject* EnemyAI::PlayerObject() const {
    GameController* gc = GameController::Get();
    return gc ? ObjectOf(gc->Player) : nullptr;
}

// ------------------------------------------------------------------ per frame

void EnemyAI::Update() {
    const engine::Time& t = engine().time();
    if (!player_)
        player_ = PlayerObject();
    const engine::Vector2 v = body_ ? body_->velocity() : engine::Vector2{};

    // 1. The boss's footsteps.
    if (EnemyType == EnemyTypes::Ultra && ultraFootStepClock) {
        // At or below this speed the boss counts as standing. The source is stopped only if it
        // still plays one of the walk clips, so another sound that has taken it over is left
        // alone.
        if (std::fabs(v.x) > 0.1f) {
            ultraFootStepClock->Update(t.deltaTime * t.timeScale);
        } else if (footstepAudioSource && footstepAudioSource->isPlaying() &&
                   (footstepAudioSource->clip() == Walking ||
                    footstepAudioSource->clip() == Walking2)) {
            footstepAudioSource->Stop();
        }
    }
    // 2. Walking.
    if (!receivingDamage && !touchingPlayer && !dead && !knockedUp && !inAttackState) {
        // Both components are written, so vertical speed is dropped while walking. A knocked-up
        // zombie stays out of this branch, or its flight would be cancelled.
        if (body_)
            body_->SetVelocity({currentSpeed, 0});
        // The completion callback empties currentAnimation after a hurt or an attack, and this
        // comparison is what brings the walk back.
        if (currentAnimation != WalkingAnimation)
            setAnimation(WalkingAnimation, true);
    } else if (touchingPlayer && !dead && !knockedUp && body_) {
        // A zombie that reaches its target stands at it: left walking until its next attack
        // slot, it would slide into the player, where no shot can reach it.
        body_->SetVelocity({0, body_->velocity().y});
    }
    // 3. Facing.
    if (!knockedUp)
        Flip();
    // 4. A body faded out completely goes back to the pool.
    if (fadding && skeleton_ && skeleton_->GetColor().a == 0) {
        // The zombie now belongs to the spawner again, so the rest of the frame is skipped.
        Free(nullptr);
        return;
    }
    // 5. Attacking.
    if (touchingPlayer && !disabled)
        Attack(player_);
    // 6. Fell out of the world.
    if (transform()->position().y < -8) {
        // The fall is handled as damage, so the usual death steps follow. The test repeats each
        // frame, which means a basic zombie that transforms instead of dying is hit again.
        const engine::Vector3 p = transform()->position();
        TakeDamage({p.x, p.y}, 999, WeaponTypes::GameGod);
    }
    // 7. Corpses lie upright.
    if (disabled)
        transform()->SetRotation(0);
    // 8.
    updateRotation();
}

// Eases a tilted body back to upright. While rotating is set it waits until the body is falling;
// otherwise it works only when vertical speed is exactly 0.
void EnemyAI::updateRotation() {
    if (!body_)
        return;
    const engine::Vector2 v = body_->velocity();
    const float angle = WrapDegrees(transform()->rotation());
    // A frame of 0.02 seconds gives 0.1, so 40 degrees become 36. The clamp keeps a frame longer
    // than 0.2 seconds from swinging past upright.
    const float k = engine::Mathf::Clamp01(engine().time().deltaTime * 5);
    if (rotating) {
        if (v.y < 0 && angle != 0 && !disabled) {
            // Leftover spin from the physics body would work against the easing.
            if (body_->angularVelocity() != 0)
                body_->SetAngularVelocity(0);
            float next = angle * (1 - k);
            // Easing by a fraction approaches 0 without quickly reaching it, so small angles snap
            // to 0 and end the correction.
            if (std::fabs(next) < 0.01f)
                next = 0;
            transform()->SetRotation(next);
            if (next == 0)
                rotating = false;
        }
        return;
    }
    if (v.y == 0 && angle != 0 && !disabled) {
        float next = angle * (1 - k);
        if (std::fabs(next) < 0.01f)
            next = 0;
        transform()->SetRotation(next);
    }
}

// Called by the footstep clock. The source that plays the step is kept so that Update can silence
// it when the boss stops.
void EnemyAI::RandomShout() {
    if (SoundController* s = EnemySounds::Get())
        footstepAudioSource = s->PlayRandomClip(skeleton_ ? skeleton_->timeScale : 1.0f,
                                                std::span<const engine::ClipRef>(walkClips_));
}

// ------------------------------------------------------------------ facing

void EnemyAI::SetFacing(bool left) {
    lookingLeft = left;
    if (skeleton_ && skeleton_->valid())
        skeleton_->skeleton().flipX = left;
}

void EnemyAI::Flip() {
    if (!player_)
        player_ = PlayerObject();
    if (!player_ || dead)
        return;
    const float w = box_ ? box_->bounds().size.x : 0.0f;
    const float px = player_->transform()->position().x;
    const float x = transform()->position().x;
    // The zombie turns only once the player is past its own edge. With a width of 1 at x = 5, it
    // turns left below 4.5 and right above 5.5; in between it keeps its facing, which prevents
    // flickering while they overlap. Checking lookingLeft as well makes the speed change sign once
    // per turn.
    if (px < x - w / 2 && !lookingLeft) {
        currentSpeed = -currentSpeed;
        SetFacing(true);
    } else if (px > x + w / 2 && lookingLeft) {
        currentSpeed = -currentSpeed;
        SetFacing(false);
    }
}

// ------------------------------------------------------------------ attacks and contacts

void EnemyAI::Attack(engine::GameObject* target) {
    if (!target)
        return;
    // The boss's strike is timed by an event inside the attack animation, so a running attack must
    // not be started over.
    if (inAttackState && EnemyType == EnemyTypes::Ultra)
        return;
    const float now = static_cast<float>(engine().time().time);
    if (now < lastTimeDamageProvoked + RepeatDamageTime)
        return;
    // The time is taken before the hurt check, so a zombie that is flinching loses this attack and
    // waits a full RepeatDamageTime for the next.
    lastTimeDamageProvoked = now;
    if (receivingDamage)
        return;
    setAnimation(AttackAnimation, false);
    if (body_)
        body_->SetVelocity({0, 0});
    if (target->CompareTag(TagName(Tags::Player))) {
        // The boss does not hurt the player here; AnimationEvent does so at the moment of the
        // strike.
        if (EnemyType != EnemyTypes::Ultra) {
            if (GameController* gc = GameController::Get(); gc && gc->Player) {
                const engine::Vector3 p = target->transform()->position();
                gc->Player->TakeDamage({p.x, p.y}, DamageProvoked, WeaponTypes::ZombieAttack);
            }
        }
        if (SoundController* s = EnemySounds::Get())
            s->PlayRandomClip(skeleton_ ? skeleton_->timeScale : 1.0f,
                              std::span<const engine::ClipRef>(attackClips_));
    }
    if (target->CompareTag(MobTag)) {
        if (auto* mob = target->GetComponentInParent<IMob>()) {
            // A boss kills the mob outright, while other kinds deal whole points: 7.9 becomes 7.
            if (EnemyType == EnemyTypes::Ultra)
                mob->OnDeath();
            else
                mob->TakeDamage(std::trunc(DamageProvoked));
            if (mob->Life() <= 0)
                touchingPlayer = false;
        }
    }
}

// Each event keyed in the animations counts as a strike, whatever its name. Contact is tested at
// that moment, so a player who has stepped away is not hit.
void EnemyAI::AnimationEvent(engine::TrackEntry&, const engine::AnimationEvent&) {
    if (!touchingPlayer)
        return;
    GameController* gc = GameController::Get();
    if (!gc || !gc->Player)
        return;
    const engine::Vector3 p = transform()->position();
    gc->Player->TakeDamage({p.x, p.y}, DamageProvoked, WeaponTypes::UltraZombieChain);
}

bool EnemyAI::IsPlayer(const engine::Collider* other) const {
    if (!player_ || !other)
        return false;
    if (other->gameObject() == player_)
        return true;
    // The collider may sit on a child object while the body is on the player, so the attached body
    // is checked too.
    const engine::Rigidbody2D* rb = other->attachedRigidbody();
    return rb && rb->gameObject() == player_;
}

void EnemyAI::TriggerContact(engine::Collider* other) {
    if (!player_)
        player_ = PlayerObject();
    if (IsPlayer(other)) {
        // Contact is ignored during a knockup. Because the stay callback also ends up here, a
        // contact that lasts until after the landing is still noticed.
        if (!knockedUp)
            touchingPlayer = true;
        return;
    }
    if (disabled || knockedUp)
        return;
    engine::GameObject* o = other->gameObject();
    if (!o->CompareTag(MobTag) || !o->activeInHierarchy())
        return;
    auto* mob = o->GetComponentInParent<IMob>();
    // A mob is attacked straight from the contact callback instead of from Update; the timer in
    // Attack limits how often this lands.
    if (mob && mob->rexpawned())
        Attack(o);
}

void EnemyAI::OnTriggerEnter2D(engine::Collider* other) {
    TriggerContact(other);
}

void EnemyAI::OnTriggerStay2D(engine::Collider* other) {
    TriggerContact(other);
}

void EnemyAI::OnTriggerExit2D(engine::Collider* other) {
    if (disabled || !other)
        return;
    if (IsPlayer(other) || other->gameObject()->CompareTag(MobTag)) {
        touchingPlayer = false;
        // The player may have passed to the other side during the contact, so the facing is
        // updated at once.
        Flip();
    }
}

void EnemyAI::OnCollisionEnter2D(const engine::Collision& collision) {
    engine::GameObject* o = collision.gameObject();
    if (knockedUp && o && o->CompareTag(TagName(Tags::Floor)))
        RestoreAfterKnockup();
}

void EnemyAI::Knockup(engine::Vector2 location, float damage) {
    (void)location;
    (void)damage;
    // The flag suspends walking, turning and new contacts until OnCollisionEnter2D reports the
    // floor.
    knockedUp = true;
}

void EnemyAI::RestoreAfterKnockup() {
    rotating = false;
    if (body_) {
        body_->SetVelocity({0, 0});
        body_->SetFixedRotation(true);
    }
    Flip();
    // The landing counts as ordinary damage and can therefore kill the zombie.
    TakeDamage({0, 0}, fallingDamage, WeaponTypes::SandStorm);
    knockedUp = false;
}

// ------------------------------------------------------------------ damage and death

void EnemyAI::TakeDamage(engine::Vector2 location, float damage, WeaponTypes weapon) {
    // Further hits on a corpse are ignored, so death is not run twice. The box is required because
    // the blood position is computed from its bounds.
    if (disabled || dead || !box_)
        return;
    LastDamageCausedBy = weapon;
    if (static_cast<int>(weapon) < WeaponCount) {
        const int attack =
            ICharacterController::Instance()
                ? ICharacterController::Instance()->GetStatsOfSelectedCharacter().attack
                : 0;
        // Each attack point of the selected character adds a tenth: 20 damage with attack 3
        // becomes 26. Types from WeaponCount upwards get no bonus.
        damage = damage + damage * static_cast<float>(attack) / 10.0f;
    } else if (weapon == WeaponTypes::AcidRain && EnemyType == EnemyTypes::Ultra) {
        // Acid rain cannot bring the boss below half of its full health. With 200 full and 110
        // left, a hit of 30 is cut to 10; at 100 or less it does nothing.
        const float h = savedLife * 0.5f;
        if (health <= h)
            damage = 0;
        else if (health - damage < h)
            damage = health - h;
    }
    // Blood on the side the hit came from.
    GameController* gc = GameController::Get();
    if (gc && gc->BloodRenderer) {
        const engine::Bounds b = box_->bounds();
        engine::Random& rnd = engine().random();
        const float x = location.x < b.center.x ? rnd.Range(b.min().x, b.center.x)
                                                : rnd.Range(b.center.x, b.max().x);
        // Keeps the blood within the middle of the body, between 30 and 70 percent of its height.
        const float y = rnd.Range(b.min().y + 0.3f * b.size.y, b.max().y - 0.3f * b.size.y);
        gc->BloodRenderer->SpawnSpotBlood({x, y, 0}, lookingLeft ? -1 : 1);
    }
    if (bossEnemy)
        lifeBar(damage);
    // A boss does not flinch. Other kinds stop walking until an animation completes, and a hit
    // during an attack lets that attack play on instead of switching to the hurt animation.
    if (EnemyType != EnemyTypes::Ultra) {
        receivingDamage = true;
        if (currentAnimation != AttackAnimation)
            setAnimation(HurtAnimation, false);
    }
    health -= damage;
    if (GotHitSound)
        if (SoundController* s = EnemySounds::Get())
            s->PlayRandomClip(skeleton_ ? skeleton_->timeScale : 1.0f,
                              std::span<const engine::ClipRef>(&GotHitSound, 1));
    if (health <= 0)
        OnDeath();
}

void EnemyAI::lifeBar(float damage) {
    // Guards the divisions below against a full health of 0.
    if (savedLife <= 0)
        return;
    if (EnemyType == EnemyTypes::Ultra) {
        // The HUD bar receives the loss as a share of full health: 25 of 200 is sent as 0.125.
        if (!OnTakeDamageHPBar.Empty())
            OnTakeDamageHPBar.Raise(damage / savedLife);
        return;
    }
    if (!hpBarSpriterenderer)
        return;
    engine::Transform* bar = hpBarSpriterenderer->transform();
    engine::Vector3 s = bar->localScale();
    // Kept at 0 rather than going negative, which would draw the bar mirrored.
    s.x = std::max(0.0f, s.x - damage / savedLife);
    bar->SetLocalScale(s);
}

// Deals the remaining health as damage instead of calling OnDeath directly, so that blood, sound
// and the dead or disabled check still apply.
void EnemyAI::Kill() {
    const engine::Vector3 p = transform()->position();
    TakeDamage({p.x, p.y}, health, WeaponTypes::GameGod);
}

void EnemyAI::OnDeath() {
    if (EnemyType == EnemyTypes::Ultra && ultraFootStepClock) {
        ultraFootStepClock->Pause();
        ultraFootStepClock->Reset();
    }
    // A basic zombie may come back as a special one instead of dying, so this returns before
    // anything is reported or awarded. The type changes on the way, which makes the next death
    // final. The test for a probability above 0 matters because the random draw can itself be 0.
    if (EnemyType == EnemyTypes::Basic &&
        engine().random().Range(0.0f, 1.0f) <= SpecialZombieProbability &&
        SpecialZombieProbability > 0) {
        TransformIntoSuperZombie();
        return;
    }
    transform()->SetRotation(0);
    if (HpBar)
        HpBar->SetActive(false);
    // The walk rate set in Start would otherwise speed up or slow down the death animation.
    if (skeleton_)
        skeleton_->timeScale = 1;
    GameController* gc = GameController::Get();
    if (gc)
        gc->OnZombieDeath(EnemyType, LastDamageCausedBy);
    if (DieSound)
        if (SoundController* s = EnemySounds::Get())
            s->PlayOneShot(DieSound);
    gameObject()->SetLayer(deadBodyLayer_);
    dead = true;
    setAnimation(DeathAnimation, false);
    inAttackState = false;
    if (body_)
        body_->SetVelocity({0, 0});
    if (gc)
        gc->AddExperience(ExperienceDrop);
    // The corpse's collider becomes solid; Reset turns it back into a trigger.
    if (box_)
        box_->SetIsTrigger(false);
    disabled = true;
    receivingDamage = false;
    transform()->SetLocalScale(PoolScale);
    // The corpse lies for three seconds before it fades. Reset cancels this timer if the zombie is
    // reused earlier.
    Invoke("ForceFree", 3.0f, [this] { ForceFree(); });
}

void EnemyAI::ForceFree() {
    // The zombie may have been deactivated while the timer ran, and then there is nothing to fade.
    if (!gameObject()->activeInHierarchy())
        return;
    // From here on Update watches the skeleton's alpha and frees the zombie once it reaches 0.
    fadding = true;
    if (ColorSwapperPool* pool = ColorSwapperPool::Get())
        pool->DoAFade(skeleton_);
    else
        Free(nullptr); // no fader in the scene: nothing would ever finish the fade
}

void EnemyAI::spawnBrain() {
    brainDropPlace = EnemyType == EnemyTypes::Ultra ? engine::Vector2{3.5f, -2.241f}
                                                    : engine::Vector2{2, -2.241f};
    // The brain leaves this zombie's head only: the shared skeleton data keeps it, so the
    // other zombies of the kind still wear theirs (setup pose brings it back on recycling).
    if (skeleton_ && skeleton_->valid()) {
        engine::Skeleton& sk = skeleton_->skeleton();
        if (engine::Bone* b = sk.FindBone("cerebro")) {
            b->scaleX = 0;
            b->scaleY = 0;
        }
        if (sk.FindSlot("cerebro"))
            sk.SetAttachment("cerebro", "");
    }
    const float x = transform()->position().x;
    // The reward lands behind the zombie. At x = 4 and facing left, the boss drops it at 7.5 and
    // the other kinds at 6.
    const engine::Vector3 point{lookingLeft ? x + brainDropPlace.x : x - brainDropPlace.x,
                                brainDropPlace.y, 0};
    // A point on or beyond a limit drops nothing, since the player could not reach it.
    if (!(leftLimit.x < point.x && point.x < rightLimit.x))
        return;
    PoolOfPickups* pool = PoolOfPickups::Get();
    if (!pool)
        return;
    if (EnemyType == EnemyTypes::Ultra)
        pool->SpawnDiamond(point, 0.5f, DiamondsToDropEnemyUltra_Remote());
    else
        pool->SpawnBrain(point, 0.2f, amountOfBrainsToDrop);
}

void EnemyAI::TransformIntoSuperZombie() {
    if (transformAnimationObject) {
        transformAnimationObject->SetActive(true);
        if (auto* a = transformAnimationObject->GetComponentInChildren<engine::Animator>())
            a->SetTrigger("transform");
        if (glow_)
            glow_->fadding = true;
    }
    if (!specialSkin.empty() && skeleton_ && skeleton_->valid())
        skeleton_->skeleton().SetSkin(specialSkin);
    // Scales from the saved size and not the current one, so repeated transformations do not add
    // up.
    if (enemyBody)
        enemyBody->transform()->SetLocalScale(
            {savedSize.x * specialScale, savedSize.y * specialScale, savedSize.z});
    inAttackState = false;
    // These fields are overwritten in place; DisTransformSuperZombie puts the basic values back
    // when the zombie is recycled.
    health = SpecialZombieHealth;
    DamageProvoked = SpecialZombieDamage;
    EnemyType = EnemyTypes::Special;
    ExperienceDrop = SpecialZombieExperienceDrop;
}

void EnemyAI::DisTransformSuperZombie() {
    if (glow_) {
        glow_->fadding = false;
        glow_->Off();
    }
    if (transformAnimationObject)
        transformAnimationObject->SetActive(false);
    health = StartingHealth;
    DamageProvoked = savedZombieDamage;
    EnemyType = EnemyTypes::Basic;
    ExperienceDrop = savedExperienceDrop;
    if (skeleton_ && skeleton_->valid())
        skeleton_->skeleton().SetSkin("zombie 1");
    if (enemyBody)
        enemyBody->transform()->SetLocalScale(savedSize);
}

// ------------------------------------------------------------------ animation

void EnemyAI::setAnimation(const std::string& name, bool loop) {
    if (!skeleton_ || !skeleton_->valid())
        return;
    // An animation that is already current is not restarted. To play one again, currentAnimation
    // has to be emptied first, as the completion callback does.
    if (name == currentAnimation)
        return;
    engine::AnimationState& st = skeleton_->state();
    // Death is started even during an attack and leaves currentAnimation as it was; the start
    // callback then clears the lower tracks.
    if (name == DeathAnimation) {
        receivingDamage = false;
        inAttackState = false;
        st.SetAnimation(DeathTrack, name, false);
        return;
    }
    // Bones that the next animation does not key would otherwise keep the last pose of the
    // previous one.
    skeleton_->skeleton().SetBonesToSetupPose();
    st.ClearTracks();
    if (!inAttackState) {
        if (name == AttackAnimation) {
            // Holds back walking and further animations until the attack track completes.
            inAttackState = true;
            st.SetAnimation(AttackTrack, name, loop);
        } else if (name == IdleAnimation || name == WalkingAnimation ||
                   (name == HurtAnimation && !dead)) {
            st.SetAnimation(WalkTrack, name, loop);
        }
    }
    currentAnimation = name;
}

void EnemyAI::CurrenAnimationStart(engine::TrackEntry& entry) {
    engine::AnimationState& st = skeleton_->state();
    if (entry.trackIndex == AttackTrack) {
        // The attack's own track is left alone, as clearing it would remove the animation that has
        // just started.
        st.ClearTrack(0);
        st.ClearTrack(1);
    } else if (entry.trackIndex == DeathTrack) {
        st.ClearTrack(0);
        st.ClearTrack(1);
        st.ClearTrack(2);
    }
}

void EnemyAI::CurrentAnimationCompleted(engine::TrackEntry& entry) {
    receivingDamage = false;
    if (entry.trackIndex == AttackTrack) {
        // An attack that ends after death must not start the idle animation over the corpse.
        if (dead)
            return;
        // Cleared first, because setAnimation starts nothing while it is set. The name is emptied
        // after the idle call so that the next Update starts walking and a later attack is not
        // refused as already current.
        inAttackState = false;
        setAnimation(IdleAnimation, false);
        currentAnimation.clear();
    } else if (entry.trackIndex == DeathTrack) {
        // The reward appears when the death animation has finished, not when health runs out.
        spawnBrain();
    }
    if (currentAnimation == HurtAnimation) {
        // setAnimation resets the bones but not the slots, so the big kind has its slots restored
        // here.
        if (EnemyType == EnemyTypes::Big && !dead && skeleton_)
            skeleton_->skeleton().SetSlotsToSetupPose();
        currentAnimation.clear();
        receivingDamage = false;
    }
}

// Replaces the shared names with those of the kind, so the other methods can compare against one
// set. Basic and special zombies keep the names they have.
void EnemyAI::SetBigAnimations() {
    if (EnemyType == EnemyTypes::Big) {
        WalkingAnimation = BWalkingAnimation;
        DeathAnimation = BDeathAnimation;
        AttackAnimation = BAttackAnimation;
        HurtAnimation = BHurtAnimation;
        IdleAnimation = BIdleAnimation;
    } else if (EnemyType == EnemyTypes::Ultra) {
        WalkingAnimation = UWalkingAnimation;
        DeathAnimation = UDeathAnimation;
        AttackAnimation = UAttackAnimation;
        HurtAnimation = UHurtAnimation;
        IdleAnimation = UIdleAnimation;
    }
}

// Starts the walk directly, since setAnimation would refuse it when it is already current or an
// attack flag is still set. It therefore records the name itself.
void EnemyAI::Revive() {
    if (!skeleton_ || !skeleton_->valid())
        return;
    engine::AnimationState& st = skeleton_->state();
    st.ClearTracks();
    skeleton_->skeleton().SetToSetupPose();
    st.SetAnimation(WalkTrack, WalkingAnimation, true);
    currentAnimation = WalkingAnimation;
}

// ------------------------------------------------------------------ recycling

void EnemyAI::Reset() {
    gameObject()->SetLayer(enemiesLayer_);
    dead = false;
    health = StartingHealth;
    setAnimation(WalkingAnimation, true);
    // A running fade has to stop before the colour is restored, or it would go on making the
    // reused zombie transparent.
    if (ColorSwapperPool* pool = ColorSwapperPool::Get())
        pool->StopFades(skeleton_);
    if (skeleton_ && skeleton_->valid()) {
        skeleton_->SetColor(engine::Color::white());
        skeleton_->skeleton().SetToSetupPose();
    }
    transform()->SetRotation(0);
    if (enemyBody)
        enemyBody->transform()->SetLocalRotation(0);
    disabled = false;
    receivingDamage = false;
    touchingPlayer = false;
    fadding = false;
    if (box_)
        box_->SetIsTrigger(true);
    transform()->SetLocalScale(PoolScale);
    // A special zombie goes back to the pool as a basic one, with its saved damage, experience and
    // size.
    if (EnemyType == EnemyTypes::Special)
        DisTransformSuperZombie();
    // A timer left from the last death would otherwise fade the zombie in its next life.
    CancelInvoke("ForceFree");
}

void EnemyAI::Prime() {
    if (transformAnimationObject && !transformAnimationObject->activeSelf()) {
        // Switching the effect on and off once gets its first activation done before it is needed
        // during play.
        transformAnimationObject->SetActive(true);
        transformAnimationObject->SetActive(false);
    }
}

void EnemyAI::Free(void* param) {
    (void)param;
    // Without a spawner the zombie stays where it is.
    if (SpawnSource)
        SpawnSource->Free(this);
}

// ------------------------------------------------------------------ run events

void EnemyAI::onGameEnd(Sender, const EventArgs&) {
    // Deactivation also runs OnDisable, which detaches or hides the health bars.
    gameObject()->SetActive(false);
}

void EnemyAI::onPlayerDeath(Sender, const EventArgs&) {
    GameController* gc = GameController::Get();
    const float k = gc ? gc->OnDeathSlowmoScale : 0.5f;
    if (skeleton_)
        skeleton_->timeScale *= k;
    // Multiplying keeps the sign, so the zombie goes on in the same direction, slowed by the same
    // factor as its animation.
    currentSpeed *= k;
}

void EnemyAI::HashState(engine::Hasher& h) const {
    h.F32(health);
    h.F32(currentSpeed);
    h.I32(static_cast<int>(EnemyType));
    // Each flag has its own bit, so different combinations give different numbers: dead and facing
    // left is 1 + 4 = 5.
    h.I32((dead ? 1 : 0) | (disabled ? 2 : 0) | (lookingLeft ? 4 : 0) | (touchingPlayer ? 8 : 0));
}

// The remote value takes precedence; the local field is used when there is no remote
// configuration.
int EnemyAI::DiamondsToDropEnemyUltra_Remote() {
    const IRemoteConfig* remote = IRemoteConfig::Instance();
    return remote ? remote->DiamondsToDropEnemyUltra_Remote() : DiamondsToDropEnemyUltra;
}

} // namespace game
