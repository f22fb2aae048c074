/*
 * Runs the air strike and the per-character special attacks of a game scene. A combo unlocks a
 * strike level whose range and damage are kept until the button is pressed, and launching then
 * flashes the screen and starts or renews the rain. A special attack notes its character, switches
 * on that character's helpers or transformation and schedules disTransform, which reverses the
 * changes when the duration is over. Start must run before the first attack, because it resolves
 * the player and creates the rain, bats and minions that attacks merely switch on. Melee hits are
 * driven by collisions and depend on the selected character.
 */
#include "game/attacks/SuperAttacksController.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "game/attacks/AttackSounds.h"
#include "game/attacks/BatManager.h"
#include "game/attacks/MobAi.h"
#include "game/attacks/RainScript.h"
#include "game/attacks/SandStorm.h"
#include "game/attacks/SpaceShip.h"
#include "game/characters/SkinManager.h"
#include "game/characters/SpriteSwaper.h"
#include "game/colour/ColorSwapperPool.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/player/EyeBlink.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/services/IAdsImplementation.h"
#include "game/zombies/EnemyAI.h"

#include <algorithm>

namespace game {

namespace {

// Accepts null, so scene references that were not assigned are skipped without a check at the call
// sites.
void SetActive(engine::GameObject* go, bool active) {
    if (go)
        go->SetActive(active);
}

// Looks the controller up again by object id for callbacks that may arrive late. Gives null when
// the engine, the object or the component is gone, so callers must check the result.
SuperAttacksController* Find(uint64_t objectId) {
    engine::Engine* e = engine::Engine::TryGet();
    engine::GameObject* go = e ? e->FindById(objectId) : nullptr;
    return go ? go->GetComponent<SuperAttacksController>() : nullptr;
}

} // namespace

// Copies the tuning values. Most are read at the moment of use, but velocityOfBats and
// rotationSpeed are handed to the bats in SetupBats, so a call after Start does not change bats
// that already exist.
void SuperAttacksController::Apply(const AttacksSettings& s) {
    AirstrikeLevel = s.AirstrikeLevel;
    AirstrikeRange = s.AirstrikeRange;
    AirstrikeDamage = s.AirstrikeDamage;
    RainDuration = s.RainDuration;
    AudioPitch = s.AudioPitch;
    buyDelay = s.buyDelay;
    rewardedPlacement = s.rewardedPlacement;
    ZombiesJrDuration = s.ZombiesJrDuration;
    damage = s.damage;
    atkSpeed = s.atkSpeed;
    HP = s.HP;
    minionScale = s.minionScale;
    sandStormFallingDamage = s.sandStormFallingDamage;
    sandStormDuration = s.sandStormDuration;
    sandStormKnockUpPhysicForce = s.sandStormKnockUpPhysicForce;
    rotationSpeed = s.rotationSpeed;
    velocityOfBats = s.velocityOfBats;
    draculTransformationDuration = s.draculTransformationDuration;
    transformedDraculaDamage = s.transformedDraculaDamage;
    transformedWereWolveDamage = s.transformedWereWolveDamage;
    attackSpeed = s.attackSpeed;
    WolveTransformationDuration = s.WolveTransformationDuration;
    SkeletonTransformationDuration = s.SkeletonTransformationDuration;
    cloudDruation = s.cloudDruation;
    cloudDamage = s.cloudDamage;
}

// ------------------------------------------------------------------ lifecycle

void SuperAttacksController::Awake() {
    // The most recently awakened controller becomes the one that Get returns.
    instance = this;
}

void SuperAttacksController::OnDestroy() {
    // An id of 0 means no subscription was made. Removing the handler keeps the run controller
    // from calling into a destroyed component.
    if (comboResetId_)
        if (GameController* gc = GameController::Get())
            gc->OnComboReset.Remove(comboResetId_);
    comboResetId_ = 0;
    // Cleared only if it still points here, so that a newer controller which has already taken
    // over stays registered.
    if (instance == this)
        instance = nullptr;
}

void SuperAttacksController::Start() {
    GameController* gc = GameController::Get();
    if (gc)
        comboResetId_ = gc->OnComboReset.Add<&SuperAttacksController::onComboReset>(this);
    // Resolved before SetupBats, which places the bats at the player's position. The cast leaves
    // player null if the run's player is another type, and a Player object assigned beforehand is
    // kept.
    if (gc && gc->Player) {
        player = dynamic_cast<PlayerBehaviour*>(gc->Player);
        if (!Player && player)
            Player = player->gameObject();
    }
    SetupBats();
    if (!rainTemplate.empty())
        if (engine::GameObject* r = engine().Instantiate(rainTemplate, {}, transform())) {
            // Kept inactive until launchAirstrike switches it on.
            r->SetActive(false);
            rain = r->GetComponent<RainScript>();
        }
    // Four minions, every one a copy of the one template.
    if (!minionTemplate.empty())
        for (MobAi*& m : ZombiesJr)
            if (engine::GameObject* go = engine().Instantiate(minionTemplate)) {
                go->SetActive(false);
                m = go->GetComponent<MobAi>();
            }
    SetActive(BtnBuySpecialAttack, false);
    // The human has no special attack: the run controller has hidden its button already.
    SetActive(SpecialAttackButton, SelectedCharacter() != static_cast<int>(CharacterType::Normal));
}

// Creates the bats from their templates once and leaves them inactive, so the vampire's attack
// only has to toggle them. An empty template name leaves its slot null, which later loops
// tolerate.
void SuperAttacksController::SetupBats() {
    auto* manager = BatManagerObject ? BatManagerObject->GetComponent<BatManager>() : nullptr;
    const engine::Vector3 at = Player ? Player->transform()->position() : engine::Vector3{};
    for (size_t i = 0; i < VampireHelper.size(); ++i) {
        if (VampireHelper[i].empty())
            continue;
        engine::GameObject* bat = engine().Instantiate(VampireHelper[i], at);
        if (!bat)
            continue;
        bats[i] = bat;
        if (auto* p = bat->GetComponent<DraculaSpecialProjectile>()) {
            p->batManager = manager;
            p->speed = velocityOfBats;
            p->rotatingSpeed = rotationSpeed[i];
        }
        // The manager's list uses the same index as bats, and gaps are filled with null. If slot 0
        // has no template and slot 1 does, the list grows to two entries with null first.
        if (manager) {
            if (manager->Bats.size() <= i)
                manager->Bats.resize(i + 1, nullptr);
            manager->Bats[i] = bat;
        }
        bat->SetActive(false);
    }
    SetActive(BatManagerObject, false);
}

void SuperAttacksController::Update() {
    // Switches the rain object off one second after its duration has passed. With RainDuration 6
    // and a strike at level time 20, it goes off once the time exceeds 27. A new strike moves
    // activatedTime and so postpones this.
    if (rain && rain->gameObject()->activeSelf() &&
        LevelTime() > activatedTime + RainDuration + 1.0f)
        rain->gameObject()->SetActive(false);
}

float SuperAttacksController::LevelTime() const {
    return static_cast<float>(engine().time().timeSinceLevelLoad);
}

// Prefers the live skin manager and falls back to the saved skin. A missing save or a saved value
// outside 0 to CharacterCount - 1 gives 0, which keeps the later cast to CharacterType in range.
int SuperAttacksController::SelectedCharacter() const {
    if (SkinManager* skins = SkinManager::Instance())
        return skins->Selected();
    GameController* gc = GameController::Get();
    const int skin = gc && gc->saveData ? gc->saveData->skin() : 0;
    return skin >= 0 && skin < CharacterCount ? skin : 0;
}

void SuperAttacksController::PlayOneShot(const engine::ClipRef& clip, float speed) {
    if (!clip)
        return;
    if (SoundController* s = AttackSounds::Get())
        s->PlayOneShot(clip, speed);
}

// ------------------------------------------------------------------ air strike

void SuperAttacksController::CheckAirstrike(int combo) {
    // Story mode never unlocks strikes through combos. Without session data the check passes and
    // the run counts as endless.
    GameController* gc = GameController::Get();
    if (gc && gc->sessionData && gc->sessionData->GetGameType() == GameTypes::Story)
        return;
    int level = -1;
    // Searches from the top, so a combo that jumps several thresholds gets the highest at once;
    // this relies on ascending thresholds. With thresholds 10, 20, 30 and combo 25, the result is
    // level 1 if the current level is -1 or 0, and nothing if it is already 1.
    for (int i = static_cast<int>(AirstrikeLevel.size()) - 1; i >= 0; --i)
        if (combo >= AirstrikeLevel[static_cast<size_t>(i)] && i > airstrikeCurrentLevel) {
            level = i;
            break;
        }
    if (level < 0)
        return;
    if (AirstrikeButton) {
        AirstrikeButton->SetActive(true);
        if (auto* sw = AirstrikeButton->GetComponent<SpriteSwaper>())
            sw->SwitchTo(level);
    }
    // Remembering the level stops the same one from being unlocked again before a combo reset,
    // even after the strike has been used.
    airstrikeCurrentLevel = level;
    airstrikeButtonEnabled = true;
    // Range and damage are stored now and used at the press. Both lists are indexed by the level
    // found in AirstrikeLevel, so they need at least as many entries as it has.
    airstrikeRange = AirstrikeRange[static_cast<size_t>(level)];
    airstrikeDamage = AirstrikeDamage[static_cast<size_t>(level)];
}

void SuperAttacksController::onComboReset(Sender, const EventArgs&) {
    // A strike still waiting on the button survives the reset along with its level. Otherwise the
    // level returns to -1, and the next combo can unlock from the lowest one again.
    if (AirstrikeLevel.empty() || airstrikeButtonEnabled)
        return;
    SetActive(AirstrikeButton, false);
    airstrikeCurrentLevel = -1;
}

void SuperAttacksController::AirStrike(Sender, const ButtonEventArgs& e) {
    // Button releases are ignored, and so are presses while no strike is unlocked. The flag is
    // cleared below, so one unlock gives one strike.
    if (!e.pressed || !airstrikeButtonEnabled)
        return;
    SetActive(AirstrikeButton, false);
    if (GameController* gc = GameController::Get())
        gc->OnAirstrike();
    PlayOneShot(AirstrikeStormSound, AudioPitch);
    airstrikeButtonEnabled = false;
    launchAirstrike(airstrikeRange, airstrikeDamage);
}

// Uses the last entries of the two lists and leaves the button, the unlocked level and any waiting
// strike untouched. The emptiness check is needed because back() on an empty vector is undefined.
void SuperAttacksController::AirStrikeToContinue() {
    if (AirstrikeRange.empty() || AirstrikeDamage.empty())
        return;
    PlayOneShot(AirstrikeStormSound, AudioPitch);
    launchAirstrike(AirstrikeRange.back(), AirstrikeDamage.back());
}

// Returns the playing source so the rain can hold on to it, or null when there is no sound
// controller or clip.
engine::AudioSource* SuperAttacksController::PlayRain() {
    SoundController* s = AttackSounds::Get();
    return s && AirstrikeRainSound ? s->PlayOneShot(AirstrikeRainSound, false) : nullptr;
}

void SuperAttacksController::launchAirstrike(float range, float dmg) {
    if (FlashPanel) {
        FlashPanel->SetActive(true);
        if (auto* img = FlashPanel->GetComponent<engine::ui::Image>()) {
            // The fade of an earlier strike may have left the panel transparent, so full opacity
            // is restored before the next fade starts.
            img->color.a = 1;
            if (ColorSwapperPool* faders = ColorSwapperPool::Get())
                faders->DoAFade(img, 0.1f);
        }
    }
    if (rain) {
        // Read before the object is switched on, to tell a strike during running rain from a fresh
        // one. Renewing passes the new duration, range and damage without starting a second rain
        // sound.
        const bool renewing = rain->IsActive();
        rain->gameObject()->SetActive(true);
        if (renewing)
            rain->UpdateRain(RainDuration, range, dmg);
        else
            rain->Activate(RainDuration, range, dmg, PlayRain());
    }
    // Restarts the countdown that Update uses to switch the rain off.
    activatedTime = LevelTime();
    ++airstrikesLaunched;
}

// ------------------------------------------------------------------ special attacks

void SuperAttacksController::ShowBuyButtonLater() {
    Invoke("ShowBuyButton", buyDelay, [this] { SetActive(BtnBuySpecialAttack, true); });
}

void SuperAttacksController::btnBuySpecialAttack_clicked() {
    IAdsImplementation* ads = IAdsImplementation::Instance();
    if (!ads)
        return;
    // The advert can outlast this scene, so the callback captures the object's id instead of this
    // and looks the controller up when it runs.
    const uint64_t id = gameObject()->id();
    ads->ShowRewarded(
        rewardedPlacement,
        [id] {
            SuperAttacksController* self = Find(id);
            if (!self)
                return;
            self->activateSpecialAttack();
            if (GameController* gc = GameController::Get())
                gc->OnCharacterSpecialAbilityActivated();
            // Hidden in the reward callback alone, so the button remains for another try if no
            // reward comes. activateSpecialAttack has already scheduled its return after buyDelay.
            SetActive(self->BtnBuySpecialAttack, false);
        },
        [] {});
}

void SuperAttacksController::SpecialAttackButtonPressed() {
    activateSpecialAttack();
    if (GameController* gc = GameController::Get())
        gc->OnCharacterSpecialAbilityActivated();
}

void SuperAttacksController::StartAttack(float duration) {
    Invoke("disTransform", duration, [this] { disTransform(); });
}

void SuperAttacksController::activateSpecialAttack() {
    SetActive(SpecialAttackButton, false);
    GameController* gc = GameController::Get();
    // Anything but a confirmed story run counts as endless, including a run without session data.
    const bool endless =
        !(gc && gc->sessionData && gc->sessionData->GetGameType() == GameTypes::Story);
    if (endless)
        ShowBuyButtonLater();
    const auto c = static_cast<CharacterType>(SelectedCharacter());
    if (c == CharacterType::Normal)
        return;
    // Remembered so that disTransform undoes the attack that was started, even if the selected
    // character changes meanwhile.
    runningAttack = static_cast<int>(c);
    ++specialAttacksUsed;
    SkinManager* skins = SkinManager::Instance();
    switch (c) {
    case CharacterType::Zombie:
        SetUpMinions();
        PlayOneShot(zombieShout);
        StartAttack(ZombiesJrDuration);
        break;
    case CharacterType::Mummy:
        if (sandStorm) {
            // The storm's values are written before its object is switched on, so they are in
            // place when it becomes active.
            sandStorm->fallingDamage = sandStormFallingDamage;
            sandStorm->knockedUpForce = sandStormKnockUpPhysicForce;
            sandStorm->gameObject()->SetActive(true);
        }
        PlayOneShot(mummySandstormSound);
        StartAttack(sandStormDuration);
        break;
    case CharacterType::Vampire:
        SetActive(FireButton, false);
        if (skins)
            skins->SetSpecialSkin();
        if (player) {
            player->Transform();
            player->transformed = true;
        }
        transformedDamage = transformedDraculaDamage;
        SetActive(BatManagerObject, true);
        for (engine::GameObject* b : bats)
            SetActive(b, true);
        StartAttack(draculTransformationDuration);
        break;
    case CharacterType::Werewolve:
        SetActive(FireButton, false);
        Moon = engine().Find("luna");
        if (player) {
            // Speed and animation rate are saved before being changed, and disTransform writes
            // them back. A Speed of 3 becomes 6 for the attack and then 3 again; the rate falls
            // back to 1 when there is no animation state.
            horizontalSpeedSave = player->Speed;
            animationsTimeScaleSave =
                player->spineAnimationState ? player->spineAnimationState->timeScale : 1.0f;
            player->Speed *= 2;
            if (player->spineAnimationState)
                player->spineAnimationState->timeScale = 1.6f;
        }
        if (skins)
            skins->SetSpecialSkin();
        transformedDamage = transformedWereWolveDamage;
        if (player)
            player->Transform();
        if (OclusionPanel) {
            OclusionPanel->SetActive(true);
            if (auto* img = OclusionPanel->GetComponent<engine::ui::Image>())
                img->color.a = 0.1f;
        }
        if (Moon) {
            // Only x and y are enlarged; z is kept. disTransform sets x and y to 1 rather than to
            // a saved value, so the moon's normal scale must be 1.
            const engine::Vector3 s = Moon->transform()->localScale();
            Moon->transform()->SetLocalScale({4, 4, s.z});
        }
        PlayOneShot(wereWolveTransformationSound);
        StartAttack(WolveTransformationDuration);
        break;
    case CharacterType::Skeleton:
        SetActive(FireButton, false);
        if (skins)
            skins->SetSpecialSkin();
        if (player) {
            player->transformed = true;
            if (engine::SkeletonAnimation* sk = player->skeletonAnimation; sk && sk->valid()) {
                // The empty name clears the left weapon slot, and the scythe goes into the right
                // one. SwitchToDefaultWeapon is called at the attack's end.
                sk->skeleton().SetAttachment("socaloArmaIzquierda", "");
                sk->skeleton().SetAttachment("socaloArmaDerecha", "Esqueleto/especial/guadaña");
            }
            if (player->eyeBlink)
                player->eyeBlink->Reset();
        }
        PlayOneShot(skeletonLought);
        StartAttack(SkeletonTransformationDuration);
        break;
    case CharacterType::Frankenstein:
        if (cloud) {
            cloud->gameObject()->SetActive(true);
            cloud->damageOfRay = cloudDamage;
            cloud->duration = cloudDruation;
        }
        StartAttack(cloudDruation);
        break;
    case CharacterType::Normal:
        break;
    }
}

// Re-arms the pooled minions rather than creating new ones, so damage, life and position are set
// afresh for each attack. Empty slots are skipped.
void SuperAttacksController::SetUpMinions() {
    engine::Random& rnd = engine().random();
    const engine::Vector3 at = Player ? Player->transform()->position() : engine::Vector3{};
    for (size_t i = 0; i < ZombiesJr.size(); ++i) {
        MobAi* m = ZombiesJr[i];
        if (!m)
            continue;
        m->SetDamage(damage);
        m->SetRepeatDamageTime(atkSpeed);
        m->SetLife(static_cast<float>(HP));
        m->savedLife = static_cast<float>(HP);
        m->rexpawned_ = true;
        // Each use starts from the speed the last one left.
        m->speed = rnd.Range(0.8f * m->speed, 0.96f * m->speed);
        // With minionScale 0.25 the size lies between 0.25 and 0.35. It is stored in Size and
        // applied to the transform once the minion is active.
        m->Size = rnd.Range(minionScale, minionScale + 0.1f);
        // Spreads the minions up to one unit to either side of the player, at the player's height
        // and depth.
        m->transform()->SetPosition({at.x + rnd.Range(-1.0f, 1.0f), at.y, at.z});
        // Even indices face left and odd ones right, so four minions split two and two.
        m->lookingLeft = i % 2 == 0;
        m->gameObject()->SetActive(true);
        m->transform()->SetLocalScale({m->Size, m->Size, 1});
        m->Reset(static_cast<int>(i) + 1);
        m->rexpawned_ = true;
    }
}

void SuperAttacksController::disTransform() {
    // Falls back to the selected character when no attack is recorded. Clearing the record right
    // after means a further call no longer refers to the finished attack.
    const int c = runningAttack >= 0 ? runningAttack : SelectedCharacter();
    runningAttack = -1;
    if (player)
        player->transformed = false;
    if (PoolOfPickups* pickups = PoolOfPickups::Get())
        pickups->OnSpecialCharacterAbilityFinished();
    // Restores the skin of the character selected now, while the switch below cleans up after the
    // one whose attack ran.
    if (SkinManager* skins = SkinManager::Instance())
        skins->SetSkin(SelectedCharacter());
    SetActive(FireButton, true);
    switch (static_cast<CharacterType>(c)) {
    case CharacterType::Zombie:
        for (MobAi* m : ZombiesJr)
            if (m && m->gameObject()->activeSelf())
                m->OnDeath();
        break;
    case CharacterType::Mummy:
        if (sandStorm)
            sandStorm->gameObject()->SetActive(false);
        break;
    case CharacterType::Frankenstein:
        if (cloud)
            cloud->gameObject()->SetActive(false);
        break;
    case CharacterType::Werewolve:
        if (player) {
            player->Speed = horizontalSpeedSave;
            if (player->spineAnimationState)
                player->spineAnimationState->timeScale = animationsTimeScaleSave;
        }
        if (Moon) {
            const engine::Vector3 s = Moon->transform()->localScale();
            Moon->transform()->SetLocalScale({1, 1, s.z});
        }
        SetActive(OclusionPanel, false);
        if (player)
            player->SwitchToDefaultWeapon();
        break;
    case CharacterType::Skeleton:
        if (player)
            player->SwitchToDefaultWeapon();
        break;
    case CharacterType::Vampire:
        // Null slots are tolerated, and the manager goes off after its bats, so both are inactive
        // again as SetupBats left them.
        for (engine::GameObject* b : bats)
            SetActive(b, false);
        SetActive(BatManagerObject, false);
        if (player && player->spineAnimationState)
            player->spineAnimationState->ClearTrack(PlayerTracks::Hurt);
        if (player)
            player->SwitchToDefaultWeapon();
        break;
    case CharacterType::Normal:
        break;
    }
    if (player && player->eyeBlink)
        player->eyeBlink->Reset();
}

// ------------------------------------------------------------------ melee

void SuperAttacksController::MeleeAttack(engine::Collider* col) {
    if (!col || !player)
        return;
    // Searches the parents too, since the collider may sit on a child of the zombie's object.
    auto* zombie = col->gameObject()->GetComponentInParent<EnemyAI>();
    if (!zombie)
        return;
    const float zx = zombie->transform()->position().x;
    const float px = player->transform()->position().x;
    // With the player at x 5 facing left, a zombie at 5 or less is hit; facing right, it must be
    // beyond 5. Equal positions therefore count only when facing left.
    const bool inFront = player->lookingLeft ? zx <= px : zx > px;
    if (!inFront)
        return;
    const float now = static_cast<float>(engine().time().time);
    const engine::Vector3 here = transform()->position();
    const engine::Vector2 at{here.x, here.y};
    engine::SkeletonAnimation* zs = zombie->Skeleton();
    switch (static_cast<CharacterType>(SelectedCharacter())) {
    case CharacterType::Werewolve:
        // Limits the werewolf's hits to one per attackSpeed seconds, across all zombies. With 0.5,
        // a hit at time 10 blocks another at 10.4. The initial value of -1000 lets the first hit
        // through.
        if (now - lastTimeDamageProvoked < attackSpeed)
            return;
        AttackSounds::PlayRandom(std::span<const engine::ClipRef>(wereWolveMeleeSounds));
        lastTimeDamageProvoked = now;
        player->setAnimation(PlayerTracks::Pickup, "ataque", false);
        if (player->spineAnimationState)
            player->spineAnimationState->SetAnimation(0, "ataque", false);
        zombie->TakeDamage(at, transformedDamage, WeaponTypes::WerewolveTransformed);
        break;
    case CharacterType::Skeleton:
        lastTimeDamageProvoked = now;
        player->setAnimation(PlayerTracks::Pickup, PlayerAnimations::ScytheAttack, false);
        // The scythe's damage is fixed here and does not come from the settings.
        zombie->TakeDamage(at, 666, WeaponTypes::SkeletonTransformed);
        if (zs && zs->valid())
            zs->skeleton().color.g = 100;
        break;
    case CharacterType::Vampire:
        lastTimeDamageProvoked = now;
        player->setAnimation(PlayerTracks::Pickup, "ataque", false);
        zombie->TakeDamage(at, transformedDraculaDamage, WeaponTypes::VampireTransformed);
        if (zs && zs->valid())
            zs->skeleton().color.r = 300;
        break;
    default:
        break;
    }
}

} // namespace game
