#pragma once
// What the run controller uses of the achievements and the leaderboard.
#include "engine/Delegate.h"
#include "game/shared/Enums.h"

#include <cstdint>

namespace game {

class IAchievements {
public:
    // Tiered achievement: value is the counter the tiers are measured against. Cheap; may
    // be called on every kill.
    virtual void CheckAchievement(AchievementCodes code, int value) = 0;
    // Single achievement.
    virtual void CheckAchievement(AchievementCodes code) = 0;
    // Signs in and prepares the tiers; callback(true) at the end.
    virtual void Load(engine::Delegate<void(bool)> callback) = 0;

protected:
    ~IAchievements() = default;
};

class ISocialPlatform {
public:
    // Posts a one-run kill record to the leaderboard.
    virtual void UpdateScore(int64_t score) = 0;

protected:
    ~ISocialPlatform() = default;
};

} // namespace game
