/*
 * Runs one play session from scene start to the game-over panel. Start finds the collaborators,
 * wires buttons and counters, loads progress and sets up skin, background and weapons; Update then
 * advances timed actions and the combo window. Kills enter through OnZombieDeath, which feeds
 * lifetime counters, achievements, the kill count and the combo. InitGameOver begins a chain of
 * delayed actions through ShowDeadPanel and PlayGameOverMusic to RaiseGameEnd, with progress saved
 * on the way. The flags endSequenceStarted_ and onGameOver keep this chain from running twice, and
 * most collaborators are optional and tested for null before use.
 */
#include "game/run/GameController.h"

#include "engine/Error.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "game/actions/Actions.h"
#include "game/services/ActivityHandler.h"

#include <algorithm>
#include <limits>

namespace game {

using GameScripts::Utilities::Actions;

namespace {

// A collaborator that the scene did not set: on the controller's object first, else the
// first active component in the scene that implements it.
template <class I> void Resolve(engine::Component& self, I*& slot) {
    // A slot that is already set is left alone, which lets ResolveCollaborators run twice in Start
    // and fill only the gaps.
    if (slot)
        return;
    slot = self.GetComponent<I>();
    if (!slot)
        slot = self.engine().FindObjectOfType<I>();
}

// The interfaces are not components themselves, so the cast goes across to the component side of
// the same object. A null part, or one that is no component, gives null, which SetActive accepts.
template <class I> engine::GameObject* ObjectOf(I* part) {
    auto* c = dynamic_cast<engine::Component*>(part);
    return c ? c->gameObject() : nullptr;
}

void SetActive(engine::GameObject* go, bool active) {
    if (go)
        go->SetActive(active);
}

} // namespace

// Finds the controller by tag when no Awake has set the pointer yet, and remembers it. Returns
// null when there is no engine or no tagged object with a controller, so callers have to test the
// result.
GameController* GameController::Get() {
    if (instance)
        return instance;
    engine::Engine* e = engine::Engine::TryGet();
    if (!e)
        return nullptr;
    if (engine::GameObject* go = e->FindWithTag(TAG))
        if (auto* gc = go->GetComponent<GameController>())
            instance = gc;
    return instance;
}

// ------------------------------------------------------------------ lifecycle

void GameController::Awake() {
    instance = this;
    // Every pooled zombie and pickup subscribes at its first Start, inside a frame.
    OnGameEnd.Reserve(512);
    OnPlayerDeath.Reserve(512);
    OnSpecialCharacterAbilityActivated.Reserve(512);
    // A run holds at most about 25 timed actions of one kind at once (fading casings and
    // pickups, minions, the death's delays); the pools are made with room to spare.
    GameScripts::Utilities::Actions::Reserve(ActionsPerKind);
}

void GameController::ResolveCollaborators() {
    Resolve(*this, saveData);
    Resolve(*this, sessionData);
    Resolve(*this, achievements);
    Resolve(*this, socialPlatform);
    Resolve(*this, skinManager);
    Resolve(*this, enemySpawn);
    if (!poolOfPickups && GoPoolOfPicups)
        poolOfPickups = GoPoolOfPicups->GetComponent<IPoolOfPickups>();
    Resolve(*this, poolOfPickups);
    Resolve(*this, sceneFlow);
    if (!weaponController && GoWeaponController)
        weaponController = GoWeaponController->GetComponent<IWeaponController>();
    Resolve(*this, weaponController);
    Resolve(*this, superAttacksController);
}

void GameController::Start() {
    engine().targetFrameRate = 60;
    SetActive(GameUI, true);
    engine().time().timeScale = 1.0f;
    ResolveCollaborators();

    // The wiring adds listeners each time it runs; the flag prevents a second set, which would
    // make one press or kill count twice.
    if (!eventsWired)
        WireEvents();
    // Runs after the wiring, so listeners already attached hear the experience and level events
    // that loading raises.
    LoadPlayerData();

    SetActive(GoWeaponController, true);
    SetActive(GoPoolOfPicups, true);
    if (Player)
        SetActive(ObjectOf(Player), true);
    // The objects just activated may carry collaborators that were not found before.
    ResolveCollaborators();
    if (enemySpawn)
        enemySpawn->initialize();
    if (weaponController)
        weaponController->Initialize();

    // The skeleton is handed over before the skin is chosen, so the skin manager has the player's
    // figure when SetSkin is called.
    if (skinManager) {
        if (Player)
            skinManager->SetSkeleton(Player->skeleton());
        if (saveData)
            skinManager->SetSkin(saveData->skin());
    }
    // A story run takes its background from the current area. Other runs use the saved skin number
    // as the background number, so both sets share one numbering.
    if (BackgroundController) {
        if (sessionData && sessionData->GetGameType() == GameTypes::Story)
            BackgroundController->SetBackground(sessionData->GetActualArea());
        else if (saveData)
            BackgroundController->SetBackground(saveData->skin());
    }

    ProjectilePool = GetComponent<IProjectilePool>();
    if (weaponController)
        weaponController->UpdateWeapons();
    if (BloodRendererObject)
        BloodRenderer = BloodRendererObject->GetComponent<IBloodRenderer>();
    if (auto* own = GetComponent<ISuperAttacksController>())
        superAttacksController = own;
    audioSource = GetComponent<engine::AudioSource>();

    gameStarted = true;

    // The Normal character plays without the super-attacks button; for other skins it stays as the
    // scene has it.
    if (saveData && saveData->skin() == static_cast<int>(CharacterType::Normal) && uiController)
        SetActive(uiController->GetSuperAttacksButton(), false);
    if (achievements)
        achievements->Load([](bool) {});
    SetActive(continuePopup, true);
}

void GameController::Update() {
    // Raises experience and level once more in the first update, for listeners that subscribed
    // after Start had loaded them. ShowDeadPanel clears the flag to have them raised again after a
    // run.
    if (!playerDataValuesUpdated) {
        UpdatePlayerDataValues();
        playerDataValuesUpdated = true;
    }
    const engine::Time& t = engine().time();
    // With a time scale of 0 the step is 0, so delays stand still during a pause, including those
    // of the end sequence.
    Actions::Update(t.deltaTime * t.timeScale);
    CheckCombo();
}

void GameController::OnDestroy() {
    eventsWired = false;
    playerDataValuesUpdated = false;
    // Waiting actions hold a pointer to this controller, so they have to go before it does.
    Actions::Clear();
    // Another controller may have set the pointer in its own Awake by now; in that case it must
    // stay.
    if (instance == this)
        instance = nullptr;
}

// ------------------------------------------------------------------ wiring

void GameController::WireEvents() {
    if (UIEvents && Player) {
        using H = IUIButtons::Handler;
        // The returned ids are kept because UnwireGameInput needs them to remove exactly these
        // handlers at the end of the run.
        leftId_ = UIEvents->AddOnLeftButtonPressed(H::Bind<&IRunPlayer::MoveLeft>(Player));
        rightId_ = UIEvents->AddOnRightButtonPressed(H::Bind<&IRunPlayer::MoveRight>(Player));
        fireId_ = UIEvents->AddOnFireButtonPressed(H::Bind<&IRunPlayer::Fire>(Player));
        pickupId_ = UIEvents->AddOnPickupButtonPressed(H::Bind<&IRunPlayer::PickItem>(Player));
    }
    if (UIEvents && superAttacksController)
        airStrikeId_ = UIEvents->AddOnAirStrikeButtonPressed(
            IUIButtons::Handler::Bind<&ISuperAttacksController::AirStrike>(superAttacksController));
    if (uiController) {
        if (ICounter* kills = uiController->GetKillCounter())
            OnEnemyKillsChanged.Add<&ICounter::UpdateCounter>(kills);
        if (Player) {
            if (ICounter* ammo = uiController->GetAmmoCounter())
                Player->OnAmmoChanged().Add<&ICounter::UpdateCounter>(ammo);
            if (IPickButton* pick = uiController->GetPickupButton())
                Player->OnPickupButtonStateChange().Add<&IPickButton::UpdateButton>(pick);
        }
        if (IComboDisplay* combo = uiController->GetComboGroup())
            OnPlayerDeath.Add<&IComboDisplay::onPlayerDeath>(combo);
    }
    eventsWired = true;
}

void GameController::UnwireGameInput() {
    if (!UIEvents)
        return;
    UIEvents->RemoveOnLeftButtonPressed(leftId_);
    UIEvents->RemoveOnRightButtonPressed(rightId_);
    UIEvents->RemoveOnFireButtonPressed(fireId_);
    UIEvents->RemoveOnPickupButtonPressed(pickupId_);
    leftId_ = rightId_ = fireId_ = pickupId_ = 0;
}

// ------------------------------------------------------------------ progress

void GameController::LoadPlayerData() {
    if (!saveData) {
        engine::Log::Warning("GameController: no progress store; the run keeps its defaults.");
        return;
    }
    // Experience has to be set first: the level is derived from it, and CalculatePlayerLevel then
    // compares the two.
    SetExperience(saveData->experience());
    SetActualLevel(GetActualLevel(experience));
    CalculatePlayerLevel();
    LoadSoundSettings();
    if (Player)
        Player->SetSpeed();
    // The run counts on from the stored totals, so SavePlayerData can write these fields back as
    // they are instead of adding them.
    sprayKills = saveData->sprayKills();
    bigZombieKills = saveData->bigZombieKills();
    boxPickups = saveData->boxPickups();
    nearDeathKills = saveData->nearDeathKills();
    oneRunKillRecord = saveData->oneRunKillRecord();
}

void GameController::SavePlayerData() {
    if (!saveData)
        return;
    saveData->experience() = experience;
    // Each call adds one to the stored deaths, so this may run only once for a run. The onGameOver
    // test in ShowDeadPanel takes care of that.
    saveData->deaths() = engine::AddSaturating(saveData->deaths(), 1);
    saveData->bigZombieKills() = bigZombieKills;
    saveData->sprayKills() = sprayKills;
    saveData->boxPickups() = boxPickups;
    saveData->nearDeathKills() = nearDeathKills;
    saveData->Save();
}

void GameController::UpdatePlayerDataValues() {
    SetExperience(experience);
    SetActualLevel(playerLevel);
}

void GameController::AddMoreBrainsAndSavePlayerData(int amount) {
    if (!saveData)
        return;
    // Adding saturates, so a very large total stays at the limit instead of wrapping to a negative
    // number.
    saveData->brains() = engine::AddSaturating(saveData->brains(), amount);
    saveData->Save();
}

void GameController::SaveSoundSettings(float volume, float music) {
    if (!saveData)
        return;
    saveData->StoreSoundLevel(volume);
    saveData->StoreMusicLevel(music);
}

void GameController::LoadSoundSettings() {
    if (!saveData || !SoundController)
        return;
    SoundController->AdjustSound(saveData->StoredSoundLevel());
    SoundController->AdjustMusic(saveData->StoredMusicLevel());
}

// ------------------------------------------------------------------ properties

void GameController::SetZombieskilled(int value) {
    // The combo grows by the difference, so this must come before the new count is stored: going
    // from 10 to 15 kills adds 5. The other way round the difference would always be 0.
    incrementCombo(value - zombieskilled);
    zombieskilled = value;
    // The argument object is a member shared with SetBrainsPickedUp and overwritten at the next
    // change, so a listener should copy the value and not keep a reference.
    tempCounterChangeEvent.value = static_cast<float>(value);
    OnEnemyKillsChanged.Raise(this, tempCounterChangeEvent);
    currentRunKills = value;
}

void GameController::SetBrainsPickedUp(int value) {
    brains = value;
    tempCounterChangeEvent.value = static_cast<float>(value);
    OnBrainPickedUp.Raise(this, tempCounterChangeEvent);
}

void GameController::SetExperience(int64_t value) {
    experience = value;
    // Listeners get a float, which cannot hold every whole number above 16777216. The exact amount
    // is in the experience field, set before the event.
    const CounterChangeEventArgs args(static_cast<float>(value));
    OnExperienceChanged.Raise(this, args);
}

void GameController::SetActualLevel(int value) {
    playerLevel = value;
    const CounterChangeEventArgs args(static_cast<float>(value));
    OnLevelChanged.Raise(this, args);
}

// ------------------------------------------------------------------ kills, combo, pickups

void GameController::OnZombieDeath(EnemyTypes enemyType, WeaponTypes lastDamageCausedBy) {
    // The four tests in this method are independent, so one kill can count several times: a big
    // zombie killed with the spray by a player near death raises three counters.
    if (enemyType == EnemyTypes::Big) {
        bigZombieKills = engine::AddSaturating(bigZombieKills, 1);
        if (achievements)
            achievements->CheckAchievement(AchievementCodes::BIGZOMBIE_KILLS_ACHIEVEMENT,
                                           bigZombieKills);
    }
    if (lastDamageCausedBy == WeaponTypes::Spray) {
        sprayKills = engine::AddSaturating(sprayKills, 1);
        if (achievements)
            achievements->CheckAchievement(AchievementCodes::SPRAY_KILLS_ACHIEVEMENT, sprayKills);
    }
    if (Player && Player->isNearDeath()) {
        nearDeathKills = engine::AddSaturating(nearDeathKills, 1);
        if (achievements)
            achievements->CheckAchievement(AchievementCodes::NEARDEATH_KILLS_ACHIEVEMENT,
                                           nearDeathKills);
    }
    if (Player && Player->isUndamaged()) {
        ++undamagedKills;
        if (achievements)
            achievements->CheckAchievement(AchievementCodes::UNDAMAGED_KILLS_ACHIEVEMENT,
                                           undamagedKills);
    }
    // Has to come before the checks below, since it updates both zombieskilled and currentRunKills
    // that they read.
    SetZombieskilled(zombieskilled + 1);
    if (achievements) {
        // The stored total does not contain this run until ShowDeadPanel adds it, so the sum is
        // the lifetime count: 340 stored and 12 now give 352.
        const int lifetime =
            engine::AddSaturating(zombieskilled, saveData ? saveData->totalKills() : 0);
        achievements->CheckAchievement(AchievementCodes::TOTAL_KILLS_ACHIEVEMENT, lifetime);
        achievements->CheckAchievement(AchievementCodes::ONERUN_KILLS_ACHIEVEMENT, currentRunKills);
    }
}

void GameController::AddExperience(int value) {
    // The result stays between 0 and the cap, but experience already above the cap becomes the
    // upper bound itself. A gain then leaves it unchanged instead of cutting it down to the cap.
    SetExperience(std::clamp<int64_t>(experience + value, 0, std::max(experience, ExperienceCap)));
    experiencegained += value;
}

void GameController::incrementCombo(int quantity) {
    currentCombo += quantity;
    // Kills made while the super attack reports raining still raise the displayed combo, but do
    // not count toward the next air strike.
    if (!superAttacksController || !superAttacksController->raining())
        currenctComboAirStrike += quantity;
    if (uiController)
        if (IComboDisplay* combo = uiController->GetComboGroup())
            combo->SetCombo(currentCombo);
    if (superAttacksController)
        superAttacksController->CheckAirstrike(currenctComboAirStrike);
    if (achievements)
        achievements->CheckAchievement(AchievementCodes::COMBO_ACHIEVEMENT, currentCombo);
    // Despite its name this field holds a moment in level time, not a span. Each call restarts the
    // combo window, even with a quantity of 0.
    timeSinceLastComboUpdate = LevelTime();
}

float GameController::LevelTime() const {
    return static_cast<float>(engine().time().timeSinceLevelLoad);
}

void GameController::CheckCombo() {
    // The window is inclusive: a gap of exactly comboDuration still keeps the combo.
    if (LevelTime() - timeSinceLastComboUpdate <= comboDuration)
        return;
    currentCombo = 0;
    currenctComboAirStrike = 0;
    if (uiController)
        if (IComboDisplay* combo = uiController->GetComboGroup())
            combo->SetCombo(0);
    OnComboReset.Raise(this, EventArgs::Empty());
}

void GameController::OnBrainPickup() {
    SetBrainsPickedUp(brains + 1);
    // Changes the store in memory without saving; the amount is written with the next Save, which
    // SavePlayerData makes at the end of the run.
    if (saveData)
        saveData->brains() = engine::AddSaturating(saveData->brains(), 1);
}

void GameController::OnDiamondPickup(int amount) {
    if (saveData)
        saveData->diamonds() = engine::AddSaturating(saveData->diamonds(), amount);
}

void GameController::OnBoxPickup() {
    boxPickups = engine::AddSaturating(boxPickups, 1);
    if (achievements)
        achievements->CheckAchievement(AchievementCodes::BOXPICKUP_ACHIEVEMENT, boxPickups);
}

void GameController::OnAirstrike() {
    if (Player && Player->isNearDeath() && achievements)
        achievements->CheckAchievement(AchievementCodes::NEARDEATH_AIRSTRIKE_ACHIEVEMENT);
}

void GameController::OnCharacterSpecialAbilityActivated() {
    OnSpecialCharacterAbilityActivated.Raise(this, EventArgs::Empty());
}

// ------------------------------------------------------------------ levels

int64_t GameController::GetLevelCap(int level) {
    // Widened before the multiply: a 32-bit product turns negative past ~7 million levels.
    return static_cast<int64_t>(level) * ExpFactor;
}

int GameController::GetActualLevel(int64_t exp) {
    // No experience at all is level 1, while a small amount below ExpFactor divides to 0 and is
    // raised to 1 by CalculatePlayerLevel.
    if (exp == 0)
        return 1;
    const int64_t level = exp / ExpFactor;
    // The quotient is limited before the cast, because a value outside the int range would not
    // survive the narrowing.
    if (level > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (level < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(level);
}

// Turns the rounded-down level into a rounded-up one. If ExpFactor were 100, 250 experience would
// start at level 2 with a cap of 200, and since 200 is less than 250 it becomes level 3. Exactly
// 200 stays at level 2.
void GameController::CalculatePlayerLevel() {
    LevelCap = GetLevelCap(playerLevel);
    if (LevelCap < experience)
        LevelUp();
}

void GameController::LevelUp() {
    LevelCap = GetLevelCap(playerLevel);
    SetActualLevel(playerLevel + 1);
}

// ------------------------------------------------------------------ pause

void GameController::Pause() {
    // A second Pause would save the scale of 0 as the one to restore, and Resume would then leave
    // the game frozen.
    if (isPaused_)
        return;
    isPaused_ = true;
    // Must be read before the scale is set to 0, since Resume puts this value back.
    savedTimeScale = engine().time().timeScale;
    engine().time().timeScale = 0;
    GameController* self = Get();
    if (self && self->SoundController)
        self->SoundController->Pause();
    if (poolOfPickups)
        poolOfPickups->Pause();
    // Raised last, so listeners run with the time scale, the sound and the pickups already
    // stopped.
    onPauseStateChanged.Raise(true);
}

void GameController::Resume() {
    if (!isPaused_)
        return;
    isPaused_ = false;
    engine().time().timeScale = savedTimeScale;
    GameController* self = Get();
    if (self && self->SoundController)
        self->SoundController->Resume();
    if (poolOfPickups)
        poolOfPickups->Resume();
    onPauseStateChanged.Raise(false);
}

void GameController::TooglePause() {
    if (isPaused_)
        Resume();
    else
        Pause();
}

// ------------------------------------------------------------------ end of the run

void GameController::InitGameOver(bool win) {
    // A win reported while the player is dying (or a death after a win) would otherwise run
    // the sequence twice: two panels, two saves, kills counted twice, OnGameEnd twice.
    if (endSequenceStarted_)
        return;
    endSequenceStarted_ = true;

    // Only a win with both a store and a session unlocks a level; the rest of the sequence is the
    // same for a win and a death.
    if (win && saveData && sessionData)
        saveData->UnlockLevel(sessionData->GetActualStoryLevel());
    // Raised for a win too, so listeners such as the combo display should take it as the end of
    // play and not as proof of a death.
    OnPlayerDeath.Raise(this, EventArgs::Empty());
    // Sent by hand because the buttons are unwired below, after which the player would no longer
    // hear that a held left button was released.
    if (Player)
        Player->MoveLeft(nullptr, ButtonEventArgs(false));
    if (SoundController) {
        SoundController->StopMusic();
        SoundController->SetSoundPitch(0.5f);
    }
    UnwireGameInput();
    SetActive(GameUI, false);
    if (uiController)
        SetActive(uiController->GetEnemyBossHealthBar(), false);
    // The first of three delays: 3.0 here, 0.8 before the music and 0.7 before OnGameEnd, together
    // about 4.5 seconds of action time. Pausing stretches the chain, as actions follow the time
    // scale.
    Actions::AddAction(Actions::Sequence(
        {Actions::Delay(3.0f), Actions::Run([this, win] { ShowDeadPanel(false, win); })}));
}

void GameController::ShowDeadPanel(bool param, bool win) {
    if (onGameOver)
        return;
    onGameOver = true;

    // The advert may end after this controller is gone (scene change): the callback finds the
    // controller again by its object's id, which is never reused.
    const uint64_t objectId = gameObject()->id();
    ActivityHandler::ShowInstertitialLevelEnd([objectId, win] {
        engine::Engine* e = engine::Engine::TryGet();
        engine::GameObject* go = e ? e->FindById(objectId) : nullptr;
        if (auto* self = go ? go->GetComponent<GameController>() : nullptr)
            self->ShowGameOverPanelAndBanner(win);
    });

    // Makes the next Update raise the experience and level events again.
    playerDataValuesUpdated = false;
    // The run's kills join the lifetime total here and nowhere else in this class, so the
    // onGameOver test above also protects the total from being added to twice.
    if (saveData)
        saveData->totalKills() = engine::AddSaturating(saveData->totalKills(), zombieskilled);
    // The record must be beaten, not equalled: with a record of 50, a run of 50 kills neither
    // stores nor reports anything.
    if (currentRunKills > oneRunKillRecord) {
        if (saveData)
            saveData->oneRunKillRecord() = currentRunKills;
        if (socialPlatform)
            socialPlatform->UpdateScore(currentRunKills);
    }
    // With param true the music starts at once; InitGameOver passes false and gets the short
    // delay.
    if (param)
        PlayGameOverMusic();
    else
        Actions::AddAction(Actions::Sequence(
            {Actions::Delay(0.8f), Actions::Run([this] { PlayGameOverMusic(); })}));
    // Comes after the total and the record have been changed, so that its single Save covers them
    // as well.
    SavePlayerData();
}

void GameController::ShowGameOverPanelAndBanner(bool win) {
    if (uiController) {
        // Without a session the run is shown as Endless, and without a player both health values
        // are 0, so the panel must cope with a maximum of 0.
        const GameTypes type = sessionData ? sessionData->GetGameType() : GameTypes::Endless;
        const float health = Player ? Player->health() : 0.0f;
        const float maxHealth = Player ? Player->MaxHealth() : 0.0f;
        uiController->ShowGameOverPanel(type, win, Zombieskilled(), BrainsPickedUp(), health,
                                        maxHealth);
    }
    ActivityHandler::ShowBanner();
}

void GameController::PlayGameOverMusic() {
    if (SoundController) {
        // Stops what is still playing before a source is asked for. If no source is free or no
        // clip is set, the run ends in silence.
        SoundController->Stop();
        if (GameOverMusic)
            if (engine::AudioSource* source = SoundController->GetFreeAudioSource()) {
                source->SetClip(GameOverMusic);
                source->SetLoop(false);
                source->Play();
            }
    }
    // Stands outside the sound test, so OnGameEnd is still raised when there is no sound
    // controller.
    Actions::AddAction(
        Actions::Sequence({Actions::Delay(0.7f), Actions::Run([this] { RaiseGameEnd(); })}));
}

void GameController::RaiseGameEnd() {
    // The saved scale is reset as well, so a Resume after the end cannot bring back an older one.
    savedTimeScale = 1.0f;
    engine().time().timeScale = 1.0f;
    OnGameEnd.Raise(this, EventArgs::Empty());
}

// ------------------------------------------------------------------ UI operations

void GameController::UpdateLifeBar() {
    if (!healthBar || !Player)
        return;
    // The bar takes a fraction: 30 health of a maximum of 120 fills it to 0.25.
    const float maxHealth = Player->MaxHealth();
    // A zero maximum would put NaN into the fill.
    healthBar->SetFillAmount(maxHealth > 0 ? Player->health() / maxHealth : 0.0f);
}

// Loads the named scene directly and does not check the name, unlike ChangeLevel, which goes
// through the Loading scene.
void GameController::swichScene(std::string_view scene) {
    ActivityHandler::HideBanner();
    engine().LoadScene(scene);
}

void GameController::ChangeLevel(std::string_view level) {
    // Set before anything else, so that leaving from a pause does not carry the time scale of 0
    // into the next scene.
    engine().time().timeScale = 1.0f;
    const std::optional<SceneNames> next = ParseSceneName(level);
    if (!next) {
        engine::Log::Error("GameController: \"%.*s\" is not a scene name.",
                           static_cast<int>(level.size()), level.data());
        return;
    }
    // The destination is handed over before Loading is requested, because the LoadScene call below
    // names only the Loading scene and not the one that follows.
    if (sceneFlow)
        sceneFlow->GoNextScene(static_cast<int>(*next));
    ActivityHandler::HideBanner();
    engine().LoadScene(SceneName(SceneNames::Loading));
}

void GameController::ExitGame() {
    // When called from a pause this resumes the game, and the delays of the end sequence need
    // running time to advance.
    TooglePause();
    if (!Player)
        return;
    Player->SetForceDeath(true);
    // Twice the current health is more than the player has left, for example 80 damage at 40
    // health. Forced death is set first so that it already applies to this hit.
    Player->TakeDamage({0, 0}, Player->health() * 2, WeaponTypes::GameGod);
}

void GameController::CharSwap() {
    if (!skinManager || !saveData)
        return;
    // The count is the divisor below, so 0 has to be turned away here.
    const int count = skinManager->skinCount();
    if (count <= 0)
        return;
    // Wraps from the last skin to the first: with 4 skins, skin 3 is followed by (3 + 1) % 4 = 0.
    const int skin = (saveData->skin() + 1) % count;
    skinManager->ChangeSkin(skin);
    if (Player) {
        if (engine::GameObject* go = ObjectOf(Player))
            if (auto* animator = go->GetComponentInChildren<engine::Animator>())
                animator->SetTrigger("transformation");
        Player->SetAllToSexyState();
    }
}

void GameController::DisactivateGO(engine::GameObject* go) {
    SetActive(go, false);
}

engine::AudioSource* GameController::GetAudioSource() {
    // There is a single source and no waiting: a missing or busy one throws, so a caller must
    // expect the exception whenever a sound may still be playing.
    if (!audioSource || audioSource->isPlaying())
        throw engine::GameError("GameController: Out of pooled AudioSource instances.");
    return audioSource;
}

// ------------------------------------------------------------------ developer keys

void GameController::CheckDebugKeyBindings() {
    using engine::Key;
    const engine::Input& in = engine().input();
    if (in.GetKeyDown(Key::C))
        incrementCombo(5);
    if (in.GetKeyDown(Key::X)) {
        // Moves the last update back so that at most one second of the window remains. With a
        // duration of 5 the stamp goes back by 4, and a combo last raised more than one second ago
        // ends in the check below.
        timeSinceLastComboUpdate -= comboDuration - 1;
        CheckCombo();
    }
    if (in.GetKeyDown(Key::S) && uiController)
        SetActive(uiController->GetSuperAttacksButton(), true);
    if (Player) {
        if (in.GetKeyDown(Key::H))
            Player->Heal(10);
        // Takes a tenth of the current health and not of the maximum, so repeated presses do less
        // each time: 100, 90, 81.
        if (in.GetKeyDown(Key::D))
            Player->TakeDamage({0, 0}, Player->health() * 0.1f, WeaponTypes::GameGod);
        if (in.GetKeyDown(Key::K))
            Player->TakeDamage({0, 0}, Player->health() * 2, WeaponTypes::GameGod);
        if (in.GetKeyDown(Key::R))
            if (IWeapon* w = Player->GetWeapon())
                w->SetAmmo(w->StatsAmmo());
        if (in.GetKeyDown(Key::I)) {
            const float huge = 2147483648.0f;
            if (IWeapon* w = Player->GetWeapon())
                w->SetAmmo(huge);
            Player->SetHealth(huge);
        }
    }
    // Goes through the normal end of a run, so it does nothing once an end sequence has started.
    if (in.GetKeyDown(Key::W))
        InitGameOver(true);
    if (in.GetKeyDown(Key::R) && Player && weaponController)
        if (IWeapon* w = Player->GetWeapon()) {
            // Steps to the next weapon type and wraps to 0 after WeaponCount - 1. If the
            // controller has no weapon at that index, the player keeps the current one.
            const int index = (static_cast<int>(w->StatsType()) + 1) % WeaponCount;
            if (IWeapon* next = weaponController->GetWeapon(index))
                Player->SetWeapon(next);
        }
    if (in.GetKeyDown(Key::Z)) {
        // Adds kills without OnZombieDeath, so the kill count and the combo rise by 5 while the
        // counters for big, spray, near-death and undamaged kills stay the same.
        SetZombieskilled(zombieskilled + 5);
        if (achievements)
            achievements->CheckAchievement(
                AchievementCodes::TOTAL_KILLS_ACHIEVEMENT,
                engine::AddSaturating(zombieskilled, saveData ? saveData->totalKills() : 0));
    }
    if (in.GetKeyDown(Key::N))
        CharSwap();
}

} // namespace game
