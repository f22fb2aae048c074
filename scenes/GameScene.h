#pragma once
// "GameScene": one run on the night street, laid out as a designer would have placed it. The
// progress store and the session live on a persistent object made by the first game scene of
// the process (until the menus make them); the command line's --mode/--level choose the run
// and --autoplay adds the auto-play bot. The run is reported in the headless summary by the
// RunReport on the run controller's object.
#include "engine/Engine.h"
#include "engine/Summary.h"
#include "game/shared/Enums.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {
class EnemyAI;
class EnemySpawn;
class GameController;
} // namespace game

namespace scenes {

void BuildGameScene(engine::Engine& e);

// Where a story level sits until the story map exists: areas of kLevelsPerArea levels, one area
// per background, kStoryLevels levels in all.
struct StoryPick {
    int level = 0; // 0-based index
    int area = 0;
    float totalProgress = 0;
};
inline constexpr int kLevelsPerArea = 5;
inline constexpr int kStoryLevels = kLevelsPerArea * game::CharacterCount;
// levelOneBased is the command line's 1-based level; outside 1..kStoryLevels it is clamped.
StoryPick PickStoryLevel(int levelOneBased);

// The run's figures for the headless summary: kills by kind, experience, level, brains and
// diamonds picked up, and how the run ended ("died", "won", or "time" while it still goes on),
// with the seconds it lasted and how far the spawner's phases got. Kills by kind are counted
// from the spawner's zombies as they die.
class RunReport : public engine::Component, public engine::ISummaryProvider {
public:
    game::GameController* controller = nullptr;
    game::EnemySpawn* spawner = nullptr;

    // Kills by EnemyTypes value (Basic, Fast, Big, Ultra, Special).
    std::array<int, 5> killsByKind{};
    // Kills by the damage source of the killing hit (WeaponTypes).
    std::array<int, 22> killsBySource{};
    // Diamonds in the record when the run started.
    int diamondsAtStart = 0;
    bool ended = false;
    bool won = false;
    // Level time when the run ended (the game runs on behind the end screens).
    double endedAt = 0;
    // A won story level's rating, as the end screen gives it (0 otherwise), and the share of
    // the maximum health the player ended with (what the third star asks for).
    int stars = 0;
    double healthAtEnd = 0;
    // Phases entered (the first normal phase is 1), the phase last seen, bosses spawned.
    int phasesReached = 0;
    int lastPhase = -1;
    int bossesReached = 0;

    std::string_view result() const { return ended ? (won ? "won" : "died") : "time"; }
    int kills() const;

    void Start() override;
    // Counts the zombies that died since the last frame.
    void LateUpdate() override;
    void OnDestroy() override;
    void AddToSummary(nlohmann::json& summary) const override;
    void HashState(engine::Hasher& h) const override;

private:
    void OnPlayerDeath();
    uint64_t deathHandler_ = 0;
    // Per child of the spawner: its death is counted.
    std::vector<uint8_t> deadSeen_;
    bool bossSeen_ = false;
    // The spawner's children as last seen (by object id) and their behaviours, so the lookup
    // runs only when a child is new or moved.
    std::vector<uint64_t> childIds_;
    std::vector<game::EnemyAI*> childAis_;
};

} // namespace scenes
