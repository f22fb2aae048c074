#pragma once
// The desktop games service's store: unlocked achievements and leaderboard scores in the data
// folder ("achievements.json", "leaderboards.json"). Every change is written at once and
// atomically; a file that cannot be read is moved aside (like the save) and the service starts
// that part empty, so nothing already stored is overwritten unseen.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LocalGamesService {
public:
    static constexpr std::string_view AchievementsFile = "achievements.json";
    static constexpr std::string_view LeaderboardsFile = "leaderboards.json";
    // Scores kept per leaderboard, best first.
    static constexpr size_t MaxScores = 10;

    struct Score {
        int64_t score = 0;
        std::string date; // "2026-12-25"
    };

    explicit LocalGamesService(std::filesystem::path dataDir);
    // Reads both files (missing ones are empty).
    void Load();
    // True when id was not unlocked before; then it is stored with date.
    bool Unlock(std::string_view id, std::string_view date);
    bool IsUnlocked(std::string_view id) const;
    size_t UnlockedCount() const { return unlocked_.size(); }
    // Keeps the score when it is among the board's best.
    void PostScore(std::string_view board, int64_t score, std::string_view date);
    const std::vector<Score>& Scores(std::string_view board) const;
    // Today's date in UTC, for the records.
    static std::string Today();

private:
    void SaveAchievements();
    void SaveLeaderboards();
    std::filesystem::path dir_;
    // A damaged file that could not be moved aside is never written over.
    bool achievementsBlocked_ = false, leaderboardsBlocked_ = false;
    std::map<std::string, std::string, std::less<>> unlocked_; // id -> date
    std::map<std::string, std::vector<Score>, std::less<>> boards_;
};

} // namespace game
