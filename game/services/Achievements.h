#pragma once
// The achievement tiers of the games service. The run controller and the player pass the
// current value of a statistic after every change; every tier whose target has been reached
// is unlocked through SocialPlatform, at most once between two Loads. One persistent instance;
// a later copy destroys its own object. Main thread only.
#include "engine/Object.h"
#include "game/services/AchievementContainer.h"
#include "game/services/GamesServiceSettings.h"
#include "game/shared/IAchievements.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Achievements : public engine::Component, public IAchievements {
public:
    static constexpr std::string_view TAG = "(Social Platform) Achievements";
    static Achievements* Instance() { return instance; }

    // Designer data: each tier's target, index for index with the id arrays.
    std::vector<int> OneRunKills, UndamagedKills, BoxPickups, SprayKills, NearDeathKills,
        BigZombieKills, Combo, TotalKills;
    AchievementsKeys androidKeys, iosKeys;
    AchievementsKeys actualKeys;

    std::array<AchievementCodes, 8> achievementsCodes{};
    std::array<std::vector<int>, 8> achievementsLimits;
    std::array<std::vector<std::string>, 8> achievementsKeys;
    std::map<AchievementCodes, AchievementSet> achievementSet;
    std::map<AchievementCodes, AchievementContainer> achievements;
    // Ids reported complete since the last Load (views of the tiers' own ids, room for every
    // tier made by Prepare, so an unlock in a frame does not allocate).
    std::vector<std::string_view> achievementsCompleted;
    std::vector<AchievementContainer*> reportQueue; // a stack; nothing retries it

    // Takes the targets and both id sets from the games-service settings.
    void Apply(const GamesServiceSettings& settings);

    // Claims the instance and survives scene changes.
    void Awake() override;
    // Builds the parallel arrays from the designer data (before the first frame).
    void Start() override;
    void OnDestroy() override;

    // Signs in, empties the unlocked set and the report queue, prepares every tier once;
    // callback(true). The run controller calls it at the start of every run.
    void Load(engine::Delegate<void(bool)> callback) override;
    // Tiered: every tier takes value; each unreported tier is reported with its percentage.
    // Does not allocate unless a tier is unlocked.
    void CheckAchievement(AchievementCodes code, int value) override;
    // Single: reported at 100 percent.
    void CheckAchievement(AchievementCodes code) override;
    // Development: unlocks every tier and both single achievements.
    void CompleteAllAchievements();
    static float calculatePercent(int current, int total);
    void Reset() {}

private:
    void BuildArrays();
    void Prepare();
    bool ShouldReport(const AchievementContainer& c) const;
    void Report(AchievementContainer& c, float percent);

    static inline Achievements* instance = nullptr;
    bool arraysBuilt_ = false;
};

} // namespace game
