#pragma once
// The per-scene owner of every zombie of a run. It keeps one pool of ready zombies per kind,
// spawns them at the two ends of the street, takes them back when their bodies have faded, and
// drives the run through four phases: normal spawning, a horde, a boss fight and a quiet
// pause. In story mode the level is won when the boss phase ends with the street clear; in
// endless mode the cycle repeats, each quiet phase making the next spawns more frequent.
// The run controller calls initialize(); zombies hand themselves back through Free. Pools only
// grow (doubling) when one runs dry; zombies are never destroyed during a run. Main thread
// only.
#include "engine/Object.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IRunParts.h"
#include "game/zombies/EnemyData.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class EnemyAI;

class EnemySpawn : public engine::Component, public IEnemySpawn {
public:
    // Phase indices.
    static constexpr int NormalState = 0;
    static constexpr int HordeState = 1;
    static constexpr int BossState = 2;
    static constexpr int QuietState = 3;

    // The scene's spawner: set when it is created, cleared when it is destroyed.
    static inline EnemySpawn* instance = nullptr;
    static EnemySpawn* Get() { return instance; }
    // Where pooled zombies are parked.
    static constexpr engine::Vector3 InvalidPosition{-1, -1, -1};

    // --- designer values (constructor defaults) ---
    // Template name of each kind, indexed by EnemyTypes (Basic, Fast, Big, Ultra); the number
    // of entries is the number of kinds pooled, so a run needs 4.
    std::vector<std::string> EnemyPrefab = std::vector<std::string>(3);
    std::array<int, PooledEnemyKinds> MaxEnemyPoolSize{5, 5, 3, 5};
    // Spawn shares of Basic, Fast, Big (the fourth is not read), outside and inside hordes.
    std::array<float, PooledEnemyKinds> chance{0.7f, 0.2f, 0.1f, 0.1f};
    std::array<float, PooledEnemyKinds> chanceHorde{0.7f, 0.2f, 0.1f, 0.1f};
    float normalTimeDuration = 0;
    float hordeTimeDuration = 0;
    float bossFightTimeDuration = 15;
    float quietTime = 8;
    float SpawnDelay = 0;
    float SpawnDelayInHorde = 0;
    float percentSpawnIncreased = 0;
    // Hordes that must have begun before Big zombies may spawn.
    float SpawnFatSinceLevel = 0;
    Curve01 DifficultyInStory;
    float StorySpawnMin = 0, StorySpawnMax = 0;
    float StorySpawnHordeMin = 0, StorySpawnHordeMax = 0;
    float DefaultEnemyY = -2.370101f;
    engine::Transform* SpawnPositionA = nullptr;
    engine::Transform* SpawnPositionB = nullptr;
    // The big announcement: a UI text with an animator that has the trigger "show".
    engine::GameObject* HugeWaveText = nullptr;
    std::string hordeMessage, quietMessage;

    // Takes every value of the data file (the spawn points' positions too, when set).
    void Apply(const SpawnerData& d);

    // --- run-time state ---
    bool initialized = false;
    // One list of ready (inactive) zombies per kind.
    std::vector<std::vector<engine::GameObject*>> enemyPool;
    // What pool i grows by the next time it runs dry.
    std::array<int, PooledEnemyKinds> poolSize{};
    // Zombies of kind i that are out (spawned and not yet recycled; corpses count).
    std::array<int, PooledEnemyKinds> enemiesSpawned{};
    int stateIndex = 0;
    float currentStateTime = 0;
    std::array<float, 4> stateDuration{};
    using StateAction = void (EnemySpawn::*)();
    std::array<StateAction, 4> stateAction{};
    bool Spawning = true;
    bool spawningDisabled = false;
    bool inHorde = false;
    int hordeNumber = 0;
    bool bossFight = false;
    float timeSinceLastSpawn = 0;
    // Which spawn point is next (false: SpawnPositionB).
    bool turn = false;

    // --- operations ---
    // The run controller's start-up: builds the pools, computes story delays, starts the
    // phase machine.
    void initialize() override;
    // Takes one zombie of kind i out of its pool (growing it when dry) and places it.
    void SpawnEnemy(int i);
    // Takes a zombie back: deactivated, parked, reset, into the pool of its (reset) kind. A
    // zombie already back is left alone.
    void Free(EnemyAI* enemy);
    const std::vector<std::vector<engine::GameObject*>>& EnemyPool() const { return enemyPool; }
    // A Basic at SpawnPositionA without the phase machine (the testing panel).
    void SpawnBasicEnemyTest();
    // The story win: the run controller's InitGameOver(true).
    void LevelWin();
    // Zombies out, all kinds.
    int checkAliveZombies() const;
    // The timed ordinary spawn of the normal and horde phases.
    void spawnEnemy();
    // The kind choice of one spawn attempt for a roll r in 0..1 (spawnEnemy draws r).
    void SpawnByRoll(float r);
    // Zombies created so far, per kind (pool growth included).
    int createdCount(int kind) const { return created_[static_cast<size_t>(kind)]; }

    // --- engine hooks ---
    EnemySpawn();
    void Awake() override;
    // Once per frame while initialized and the run is not paused: the current phase, its
    // clock and the phase change.
    void Update() override;
    void OnDestroy() override;

private:
    void growPool(std::vector<engine::GameObject*>& pool, int kind, int size);
    void NormalStateAction();
    void HordeStateAction();
    void EnemyBossFightStateAction();
    void QuietStateAction();
    void ActivateText(const std::string& message, float speed, float size);
    void onPlayerDeath(Sender sender, const EventArgs& e);
    void onGameEnd(Sender sender, const EventArgs& e);
    float LevelTime() const;

    std::array<int, PooledEnemyKinds> created_{};
    bool subscribed_ = false;
    engine::HandlerId deathId_ = 0, endId_ = 0;
};

} // namespace game
