#pragma once
// The desktop games service's store: unlocked achievements and leaderboard scores in the data
// folder ("achievements.json", "leaderboards.json"). Every change is written atomically by the
// store's writer thread as soon as it is made, so an unlock during a game frame costs neither a
// heap allocation (the unlocked ids live in a block made up front) nor a disk flush; Flush
// waits for the writes, and the destructor makes the pending ones before it returns. A file
// that cannot be read is moved aside (like the save) and the service starts that part empty,
// so nothing already stored is overwritten unseen. Used from the main thread.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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
    // Writes what is pending.
    ~LocalGamesService();
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;
    // Reads both files (missing ones are empty), after the pending writes.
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
    // Returns once every change made so far is written (or its write has failed, logged).
    void Flush();

private:
    // Marks what changed for the writer (mutex_ held).
    void Changed(bool achievements, bool boards, std::unique_lock<std::mutex>& lock);
    // Writes what is marked; takes the lock off while the files are written.
    void WriteChanged(std::unique_lock<std::mutex>& lock);
    void Writer();

    std::filesystem::path dir_;
    // Changes are made on the calling thread under mutex_; the writer only reads them.
    std::mutex mutex_;
    std::condition_variable wake_, written_;
    bool achievementsDirty_ = false, boardsDirty_ = false, stop_ = false;
    uint64_t changes_ = 0, changesWritten_ = 0;
    // A damaged file that could not be moved aside is never written over.
    bool achievementsBlocked_ = false, leaderboardsBlocked_ = false;
    std::unique_ptr<std::byte[]> arena_;
    std::pmr::monotonic_buffer_resource arenaResource_;
    std::pmr::unsynchronized_pool_resource nodes_;
    std::pmr::map<std::pmr::string, std::pmr::string, std::less<>> unlocked_; // id -> date
    std::map<std::string, std::vector<Score>, std::less<>> boards_;
    std::thread writer_; // last: it starts once the rest is made
};

} // namespace game
