#pragma once
// One games-service achievement as the game tracks it (a tier of a tiered kind, or a single
// achievement), and the ordered tiers of one tiered kind.
#include "game/shared/Enums.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The games service's record of one achievement.
struct GameServiceAchievement {
    std::string id;
    bool completed = false;
};

class AchievementContainer {
public:
    AchievementContainer(AchievementCodes code, GameServiceAchievement achievement, int value,
                         int limit)
        : code(code), achievement(std::move(achievement)), value(value), limit(limit) {}

    AchievementCodes code;
    GameServiceAchievement achievement;
    int value;
    int limit;

    int Value() const { return value; }
    void Value(int v) { value = v; }
    int TargetValue() const { return limit; }
    const std::string& Id() const { return achievement.id; }
    AchievementCodes Code() const { return code; }
    bool HasCode(AchievementCodes c) const { return code == c; }
    bool HasKey(std::string_view key) const { return achievement.id == key; }
    bool IsCompleted() const { return achievement.completed; }
};

class AchievementSet {
public:
    explicit AchievementSet(AchievementCodes code) : code(code) {}

    AchievementCodes code;
    // Tiers keep their address for the life of the set (reports hold them).
    std::vector<std::unique_ptr<AchievementContainer>> containers;

    void Add(std::unique_ptr<AchievementContainer> container) {
        containers.push_back(std::move(container));
    }
    const std::vector<std::unique_ptr<AchievementContainer>>& Get() const { return containers; }
    // Throws std::out_of_range "Invalid index for contained achievement:<i>" outside the list.
    AchievementContainer& Get(int i) const {
        if (i < 0 || static_cast<size_t>(i) >= containers.size())
            throw std::out_of_range("Invalid index for contained achievement:" + std::to_string(i));
        return *containers[static_cast<size_t>(i)];
    }
    bool ContainsKey(std::string_view key) const {
        for (const auto& c : containers)
            if (c->HasKey(key))
                return true;
        return false;
    }
    bool HasCode(AchievementCodes c) const { return code == c; }
    AchievementCodes Code() const { return code; }
};

} // namespace game
