#pragma once
// The controller of one run of the game scene: it starts the run, ticks the timed-action
// scheduler, keeps the run's counters (kills, combo, brains, experience), raises the run's
// events, pauses and resumes, and walks the timed end of the run for a loss and for a win.
// One per game scene, on the object tagged "GameController"; everything else in the scene
// reaches it through Get(). Main thread only.
//
// The collaborators are designer references (set by the scene builder) or, for the scene's
// singletons, found when the run starts: on the controller's own object first, then anywhere
// in the scene. A missing collaborator is skipped.
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IAchievements.h"
#include "game/shared/IGameEvents.h"
#include "game/shared/IProgressStore.h"
#include "game/shared/IRunHud.h"
#include "game/shared/IRunParts.h"
#include "game/shared/IRunPlayer.h"
#include "game/shared/ISoundController.h"
#include "game/shared/IUIButtons.h"
#include "game/shared/IWeapon.h"

#include <climits>
#include <cstdint>
#include <string_view>

namespace game {

class GameController : public engine::Component,
                       public IPickupEvents,
                       public IUIEvents,
                       public IGameEvents {
public:
    static constexpr std::string_view TAG = "GameController";
    // Experience points per player level.
    static inline int ExpFactor = 300;
    // Experience stops growing here: the save refuses more as damage.
    static constexpr int64_t ExperienceCap = INT32_MAX;
    // Timed actions of each kind made when the controller wakes.
    static constexpr size_t ActionsPerKind = 64;
    // The live controller: set when a controller awakes, cleared when it is destroyed.
    static inline GameController* instance = nullptr;

    // instance, or else the controller of the active object tagged "GameController" (which is
    // then registered); nullptr when there is none.
    static GameController* Get();

    // --- scene references (designer data; none has a default) ---
    engine::GameObject* GameUI = nullptr;
    engine::ClipRef GameOverMusic;
    engine::GameObject* BloodRendererObject = nullptr;
    engine::GameObject* GoWeaponController = nullptr;
    engine::GameObject* GoPoolOfPicups = nullptr;
    IUIButtonEvents* UIEvents = nullptr;
    IRunPlayer* Player = nullptr;
    ISoundController* SoundController = nullptr;
    IRunHud* uiController = nullptr;
    IBackgroundManager* BackgroundController = nullptr;
    IFillImage* healthBar = nullptr;
    // The continue popup's object, activated when the run starts.
    engine::GameObject* continuePopup = nullptr;

    // --- the scene's singletons; found at Start when not set ---
    IProgressStore* saveData = nullptr;
    ISessionData* sessionData = nullptr;
    IAchievements* achievements = nullptr;
    ISocialPlatform* socialPlatform = nullptr;
    ISkinManager* skinManager = nullptr;
    IEnemySpawn* enemySpawn = nullptr;
    IWeaponController* weaponController = nullptr;
    IPoolOfPickups* poolOfPickups = nullptr;
    ISceneFlow* sceneFlow = nullptr;

    // --- found at Start, for others to use ---
    IBloodRenderer* BloodRenderer = nullptr;
    IProjectilePool* ProjectilePool = nullptr;
    ISuperAttacksController* superAttacksController = nullptr;
    engine::AudioSource* audioSource = nullptr;

    // --- tunables (designer may override) ---
    // A combo expires when more than this much level time passes without an increment.
    float comboDuration = 6.0f;
    // Speed factor of the death slow motion (read by the player and the enemies).
    float OnDeathSlowmoScale = 0.5f;

    // --- run counters ---
    int zombieskilled = 0;
    int currentRunKills = 0;
    int oneRunKillRecord = 0;
    int bigZombieKills = 0;
    int sprayKills = 0;
    int boxPickups = 0;
    int nearDeathKills = 0;
    int undamagedKills = 0;
    int brains = 0;
    int64_t experience = 0;
    int64_t experiencegained = 0;
    int playerLevel = 1;
    int64_t LevelCap = 10;
    int currentCombo = 0;
    int currenctComboAirStrike = 0;
    // Level time of the last combo increment.
    float timeSinceLastComboUpdate = 0;

    // --- state ---
    float savedTimeScale = 1.0f;
    bool eventsWired = false;
    bool playerDataValuesUpdated = false;
    bool gameStarted = false;
    bool onGameOver = false;
    // The one payload of the kill and brain events; its value is overwritten before each raise.
    CounterChangeEventArgs tempCounterChangeEvent{0};

    // --- events (sender: this controller) ---
    GameEvent<EventArgs> OnGameEnd;
    GameEvent<EventArgs> OnPlayerDeath;
    GameEvent<EventArgs> OnSpecialCharacterAbilityActivated;
    GameEvent<CounterChangeEventArgs> OnExperienceChanged;
    GameEvent<CounterChangeEventArgs> OnLevelChanged;
    GameEvent<CounterChangeEventArgs> OnBrainPickedUp;
    GameEvent<CounterChangeEventArgs> OnEnemyKillsChanged;
    // Never raised here: the ammunition counter listens to the player's own event.
    GameEvent<CounterChangeEventArgs> OnAmmoChanged;
    // Raised on every frame on which the combo is found expired.
    GameEvent<EventArgs> OnComboReset;
    // true on Pause, false on Resume.
    engine::Event<bool> onPauseStateChanged;

    // --- properties ---
    int Zombieskilled() const { return zombieskilled; }
    // Grows the combo by the difference, stores the count, raises OnEnemyKillsChanged and
    // keeps currentRunKills equal.
    void SetZombieskilled(int value);
    int BigZombieKills() const { return bigZombieKills; }
    void SetBigZombieKills(int value) { bigZombieKills = value; }
    int BrainsPickedUp() const { return brains; }
    // Raises OnBrainPickedUp.
    void SetBrainsPickedUp(int value);
    int64_t Experience() const { return experience; }
    // Raises OnExperienceChanged.
    void SetExperience(int64_t value);
    int64_t Experiencegained() const { return experiencegained; }
    int ActualLevel() const { return playerLevel; }
    // Raises OnLevelChanged.
    void SetActualLevel(int value);
    int CurrenctComboAirStrike() const { return currenctComboAirStrike; }
    void SetCurrenctComboAirStrike(int value) { currenctComboAirStrike = value; }
    bool IsPaused() const { return isPaused_; }

    // --- operations ---
    // Called by an enemy when it dies; counts the kill by kind and weapon.
    void OnZombieDeath(EnemyTypes enemyType, WeaponTypes lastDamageCausedBy);
    void AddExperience(int value);
    void incrementCombo(int quantity = 1);
    void OnBrainPickup();
    void OnDiamondPickup(int amount);
    void OnBoxPickup();
    void OnAirstrike();
    void OnCharacterSpecialAbilityActivated();
    // Starts the end of the run (win reported by the spawner, loss by the player). Only the
    // first call of a run counts.
    void InitGameOver(bool win);
    // Second stage of the end of the run; param true skips the 0.8 s wait. Only the first
    // call of a run counts.
    void ShowDeadPanel(bool param, bool win);
    void Pause();
    void Resume();
    void TooglePause();
    void UpdateLifeBar();
    int64_t GetOneRunKillRecord() const { return oneRunKillRecord; }
    int64_t GetCurrentRunKills() const { return currentRunKills; }
    void AddMoreBrainsAndSavePlayerData(int amount);
    void SaveSoundSettings(float volume, float music);
    void LoadSoundSettings();
    // Hides the banner, then loads the named scene at the end of the frame.
    void swichScene(std::string_view scene);
    // Time scale 1; records level (a SceneNames member's name) as the next scene and loads
    // "Loading". A name that is no member is logged and changes no scene.
    void ChangeLevel(std::string_view level);
    // Forced death of the player (no continue offer).
    void ExitGame();
    // The next character's skin, with the transformation animation.
    void CharSwap();
    void DisactivateGO(engine::GameObject* go);
    // The controller's own audio source when it is not playing; throws GameError
    // "GameController: Out of pooled AudioSource instances." otherwise.
    engine::AudioSource* GetAudioSource();
    static int64_t GetLevelCap(int level);
    static int GetActualLevel(int64_t exp);
    void CalculatePlayerLevel();
    void LevelUp();
    void LoadPlayerData();
    void SavePlayerData();
    // Writes Experience and ActualLevel again with their values, raising both events.
    void UpdatePlayerDataValues();
    void WireEvents();
    // Removes the left, right, fire and pickup handlers; the air-strike handler stays.
    void UnwireGameInput();
    // Developer keys of the current frame; not called by the per-frame update.
    void CheckDebugKeyBindings();

    // --- subscription interfaces ---
    engine::HandlerId AddOnBrainPickedUp(GameHandler<CounterChangeEventArgs> h) override {
        return OnBrainPickedUp.Add(h);
    }
    void RemoveOnBrainPickedUp(engine::HandlerId id) override { OnBrainPickedUp.Remove(id); }
    engine::HandlerId AddOnExperienceChanged(GameHandler<CounterChangeEventArgs> h) override {
        return OnExperienceChanged.Add(h);
    }
    void RemoveOnExperienceChanged(engine::HandlerId id) override {
        OnExperienceChanged.Remove(id);
    }
    engine::HandlerId AddOnLevelChanged(GameHandler<CounterChangeEventArgs> h) override {
        return OnLevelChanged.Add(h);
    }
    void RemoveOnLevelChanged(engine::HandlerId id) override { OnLevelChanged.Remove(id); }
    engine::HandlerId AddOnEnemyKillsChanged(GameHandler<CounterChangeEventArgs> h) override {
        return OnEnemyKillsChanged.Add(h);
    }
    void RemoveOnEnemyKillsChanged(engine::HandlerId id) override {
        OnEnemyKillsChanged.Remove(id);
    }
    engine::HandlerId AddOnGameEnd(GameHandler<EventArgs> h) override { return OnGameEnd.Add(h); }
    void RemoveOnGameEnd(engine::HandlerId id) override { OnGameEnd.Remove(id); }
    engine::HandlerId AddOnComboReset(GameHandler<EventArgs> h) override {
        return OnComboReset.Add(h);
    }
    void RemoveOnComboReset(engine::HandlerId id) override { OnComboReset.Remove(id); }

    // --- engine hooks ---
    // Registers as instance.
    void Awake() override;
    // Starts the run: wiring, progress, objects, spawner, skin, background.
    void Start() override;
    // First-frame refresh of experience and level, the scheduler tick, the combo expiry.
    void Update() override;
    // The scene ends: the scheduler is cleared and instance released.
    void OnDestroy() override;

private:
    void ResolveCollaborators();
    void CheckCombo();
    float LevelTime() const;
    void ShowGameOverPanelAndBanner(bool win);
    void PlayGameOverMusic();
    void RaiseGameEnd();

    bool isPaused_ = false;
    // Set by the first InitGameOver of the run; later calls are ignored.
    bool endSequenceStarted_ = false;
    engine::HandlerId leftId_ = 0, rightId_ = 0, fireId_ = 0, pickupId_ = 0, airStrikeId_ = 0;
};

} // namespace game
