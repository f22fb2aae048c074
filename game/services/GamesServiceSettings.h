#pragma once
// The games-service account's settings (assets/data/games_service.json): each tiered
// achievement's targets and ids, the two single ids, the kill-record leaderboard's id, and the
// titles the desktop games service shows. Checked at load: every id array matches its target
// array, targets are positive and rise, ids are unique.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One platform's ids, in the order of the tiered codes 0, 1, 2, 3, 4, 6, 7, 8.
struct AchievementsKeys {
    std::vector<std::string> OneRunKillsKey, UndamagedKillsKey, BoxPickupsKey, SprayKillsKey,
        NearDeathKillsKey, BigZombieKillsKey, ComboKey, TotalKillsKey;
    std::string NearDeathRecoveryKey, NearDeathAirstrikeKey;
};

struct GamesServiceSettings {
    // The field names of the eight tiered kinds, in the order of AchievementsKeys.
    static constexpr std::array<std::string_view, 8> TieredNames = {
        "OneRunKills",    "UndamagedKills", "BoxPickups", "SprayKills",
        "NearDeathKills", "BigZombieKills", "Combo",      "TotalKills"};

    std::array<std::vector<int>, 8> targets;
    AchievementsKeys androidKeys, iosKeys;
    std::string leaderboardIdGP, leaderboardId;
    // Desktop overlays: one title per tiered kind, then NearDeathRecovery, NearDeathAirstrike.
    std::array<std::string, 10> titles;
    std::string leaderboardTitle;

    static GamesServiceSettings Load(const std::filesystem::path& path);
    static GamesServiceSettings Parse(std::string_view text, std::string displayName);
    // The id array of tiered kind i (0..7) of keys.
    static const std::vector<std::string>& Ids(const AchievementsKeys& keys, size_t i);
    static std::vector<std::string>& Ids(AchievementsKeys& keys, size_t i);
};

} // namespace game
