#pragma once
// Designer values of the zombies (assets/data/enemies.json) and of the spawner
// (assets/data/spawner.json), read strictly: an unknown key, a wrong type or a value out of
// range throws DataError naming the file and the key. The zombie templates and the spawner
// take their values from here; nothing else holds balance numbers.
#include "engine/Math.h"
#include "game/shared/Enums.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Kinds that have a template and a pool (Special is a transformed Basic).
inline constexpr int PooledEnemyKinds = 4;

// One kind's template: its EnemyAI values, its drawing and its sounds.
struct EnemyKindData {
    EnemyTypes type = EnemyTypes::Basic;
    // --- EnemyAI ---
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
    // Names of the five animations in use; empty keeps EnemyAI's own.
    std::string WalkingAnimation, DeathAnimation, AttackAnimation, HurtAnimation, IdleAnimation;
    // --- drawing ---
    std::string skeleton;               // assets/skeletons/<skeleton>.json
    std::vector<std::string> skins;     // one is drawn per pooled zombie
    std::string specialSkin;            // worn while a Special (Basic only)
    float specialScale = 1;             // the Special's body grows by this
    float bodyScale = 2.5f;             // enemyBody's local scale
    engine::Vector2 colliderSize{1, 2}; // the trigger box, world units at the pool's scale 0.4
    engine::Vector2 feetSize{0.5f, 0.2f};
    std::vector<engine::Color> tints; // material colours, one drawn per pooled zombie
    float hpBarHeight = 0;            // world units above the feet (bossEnemy Big)
    float hpBarWidth = 0;
    // --- sounds (clip names; empty for none) ---
    std::string DieSound, GotHitSound, Attacking, Attacking2, Walking, Walking2;
};

struct EnemiesData {
    std::array<EnemyKindData, PooledEnemyKinds> kinds;
    // Diamonds a dead Ultra drops where no remote configuration is live.
    int DiamondsToDropEnemyUltra = 5;

    const EnemyKindData& Of(EnemyTypes t) const;
    static EnemiesData Load(const std::filesystem::path& path);
    static EnemiesData Parse(std::string_view text, std::string displayName);
};

// A piecewise-linear curve over keys (time, value) sorted by time; clamped outside them.
struct Curve01 {
    std::vector<engine::Vector2> keys;
    float Evaluate(float t) const;
};

struct SpawnerData {
    std::array<int, PooledEnemyKinds> MaxEnemyPoolSize{5, 5, 3, 5};
    std::array<float, PooledEnemyKinds> chance{0.7f, 0.2f, 0.1f, 0.1f};
    std::array<float, PooledEnemyKinds> chanceHorde{0.7f, 0.2f, 0.1f, 0.1f};
    float normalTimeDuration = 0;
    float hordeTimeDuration = 0;
    float bossFightTimeDuration = 15;
    float quietTime = 8;
    float SpawnDelay = 0;
    float SpawnDelayInHorde = 0;
    float percentSpawnIncreased = 0;
    float SpawnFatSinceLevel = 0;
    Curve01 DifficultyInStory;
    float StorySpawnMin = 0, StorySpawnMax = 0;
    float StorySpawnHordeMin = 0, StorySpawnHordeMax = 0;
    float DefaultEnemyY = -2.370101f;
    std::string hordeMessage, quietMessage;
    // The two spawn points, one off each end of the street.
    engine::Vector2 SpawnPositionA{10.5f, 0}, SpawnPositionB{-10.5f, 0};
    // TestSpawn's automatic interval, seconds.
    float testSpawnInterval = 2;

    static SpawnerData Load(const std::filesystem::path& path);
    static SpawnerData Parse(std::string_view text, std::string displayName);
};

} // namespace game
