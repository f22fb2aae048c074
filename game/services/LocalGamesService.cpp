/*
 * Keeps unlocked achievements and score tables in memory and writes them to two JSON files in the
 * data folder, normally from a background thread. Unlock and PostScore change the maps under the
 * mutex and call Changed, which marks the kind dirty and wakes Writer; WriteChanged copies the
 * dirty data to JSON under the lock and writes the files outside it. Flush waits until the changes
 * so far are dealt with. Stored data is read only when Load is called, as the constructor just
 * starts the thread.
 */
#include "game/services/LocalGamesService.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace game {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file larger than this is not ours; it is not read into memory.
constexpr std::uintmax_t MaxFileBytes = 1 << 20;
// Room for a few hundred unlocked ids before the map reaches for the heap.
constexpr size_t ArenaBytes = 64 * 1024;

// The document of a file, or null when it is missing; throws with the reason when it is damaged.
json ReadDocument(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        return nullptr;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        throw std::runtime_error("cannot read it: " + ec.message());
    if (size > MaxFileBytes)
        throw std::runtime_error(std::to_string(size) + " bytes, more than it can hold");
    std::string text, error;
    if (!engine::Files::ReadAll(path, text, &error))
        throw std::runtime_error(error);
    // With exceptions off, bad text comes back as a discarded value. A file holding just null is
    // refused too, so a null result from here means a missing file.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw std::runtime_error("not a JSON object");
    if (!doc.contains("version") || doc["version"] != 1)
        throw std::runtime_error("\"version\" is not 1");
    return doc;
}

// Returns false when the file stays where it is.
bool MoveAside(const fs::path& path, const std::string& problem) {
    const fs::path kept = engine::Files::MoveAside(path, "damaged");
    if (kept.empty()) {
        engine::Log::Error("Games service file %s cannot be read (%s) and could not be moved "
                           "aside",
                           path.c_str(), problem.c_str());
        return false;
    }
    engine::Log::Error("Games service file %s cannot be read (%s); moved aside to %s", path.c_str(),
                       problem.c_str(), kept.c_str());
    return true;
}

void Write(const fs::path& path, const json& doc) {
    std::string error;
    if (!engine::Files::WriteAtomic(path, doc.dump(2) + "\n", &error))
        engine::Log::Error("Games service file %s not written: %s", path.c_str(), error.c_str());
}

} // namespace

LocalGamesService::LocalGamesService(fs::path dataDir)
    : dir_(std::move(dataDir)), arena_(new std::byte[ArenaBytes]),
      arenaResource_(arena_.get(), ArenaBytes), nodes_(&arenaResource_), unlocked_(&nodes_) {
    try {
        writer_ = std::thread([this] { Writer(); });
    } catch (const std::system_error& e) {
        // No thread to be had: every change is written by the call that makes it.
        engine::Log::Error("Games service: no writer thread (%s); writing at once", e.what());
    }
}

LocalGamesService::~LocalGamesService() {
    {
        // stop_ is set under the mutex so that Writer cannot test it, miss the change and then
        // sleep through the notify. The join lets it write what is still dirty.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable())
        writer_.join();
}

void LocalGamesService::Writer() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || achievementsDirty_ || boardsDirty_; });
        if (!achievementsDirty_ && !boardsDirty_)
            return; // stopped with nothing left to write
        WriteChanged(lock);
    }
}

// Needs the lock held and returns with it held. changes_ numbers the changes, which is what Flush
// waits on. Without a writer thread the write happens here, before the caller goes on.
void LocalGamesService::Changed(bool achievements, bool boards,
                                std::unique_lock<std::mutex>& lock) {
    achievementsDirty_ = achievementsDirty_ || achievements;
    boardsDirty_ = boardsDirty_ || boards;
    ++changes_;
    if (writer_.joinable())
        wake_.notify_one();
    else
        WriteChanged(lock);
}

void LocalGamesService::WriteChanged(std::unique_lock<std::mutex>& lock) {
    // Notes which changes the copies will hold. If this is 5 and a sixth comes in while the files
    // are written, changesWritten_ becomes 5, the dirty flag is set again and Flush waits for the
    // next round.
    const uint64_t upTo = changes_;
    json achievements, boards;
    // A blocked kind is skipped so that a damaged file which could not be moved aside is not
    // overwritten; its flag is still cleared below, or Writer would loop without sleeping.
    if (achievementsDirty_ && !achievementsBlocked_) {
        json list = json::object();
        for (const auto& [id, date] : unlocked_)
            list[std::string(id)] = std::string(date);
        achievements = json{{"version", 1}, {"unlocked", std::move(list)}};
    }
    if (boardsDirty_ && !leaderboardsBlocked_) {
        json all = json::object();
        for (const auto& [id, scores] : boards_) {
            json arr = json::array();
            for (const Score& s : scores)
                arr.push_back({{"score", s.score}, {"date", s.date}});
            all[id] = std::move(arr);
        }
        boards = json{{"version", 1}, {"boards", std::move(all)}};
    }
    achievementsDirty_ = boardsDirty_ = false;
    lock.unlock();
    if (!achievements.is_null())
        Write(dir_ / AchievementsFile, achievements);
    if (!boards.is_null())
        Write(dir_ / LeaderboardsFile, boards);
    lock.lock();
    changesWritten_ = std::max(changesWritten_, upTo);
    written_.notify_all();
}

void LocalGamesService::Flush() {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return changesWritten_ >= changes_; });
}

void LocalGamesService::Load() {
    // Lets pending changes reach the files first; otherwise the clearing below could drop them and
    // an older file would be read back.
    Flush();
    std::lock_guard lock(mutex_);
    unlocked_.clear();
    boards_.clear();
    achievementsBlocked_ = leaderboardsBlocked_ = false;
    const fs::path a = dir_ / AchievementsFile;
    try {
        const json doc = ReadDocument(a);
        if (!doc.is_null()) {
            // at throws when the key is missing, and the size check refuses extra keys; both land
            // in the catch below.
            const json& list = doc.at("unlocked");
            if (!list.is_object() || doc.size() != 2)
                throw std::runtime_error("expected \"version\" and an object \"unlocked\"");
            for (const auto& [id, date] : list.items()) {
                if (id.empty() || !date.is_string())
                    throw std::runtime_error("unlocked \"" + id + "\": expected a date text");
                unlocked_.emplace(id, date.get<std::string>());
            }
        }
    } catch (const std::exception& ex) {
        // Drops entries read before the bad one, so a damaged file gives an empty set and not half
        // of one. The leaderboard file has its own try, so one can fail without the other.
        unlocked_.clear();
        achievementsBlocked_ = !MoveAside(a, ex.what());
    }
    const fs::path l = dir_ / LeaderboardsFile;
    try {
        const json doc = ReadDocument(l);
        if (!doc.is_null()) {
            const json& boards = doc.at("boards");
            if (!boards.is_object() || doc.size() != 2)
                throw std::runtime_error("expected \"version\" and an object \"boards\"");
            for (const auto& [id, scores] : boards.items()) {
                if (id.empty() || !scores.is_array() || scores.size() > MaxScores)
                    throw std::runtime_error("board \"" + id + "\": expected at most " +
                                             std::to_string(MaxScores) + " scores");
                std::vector<Score>& out = boards_[id];
                out.reserve(MaxScores + 1);
                for (const json& s : scores) {
                    if (!s.is_object() || s.size() != 2 || !s.contains("score") ||
                        !s["score"].is_number_integer() || s["score"].get<int64_t>() < 0 ||
                        !s.contains("date") || !s["date"].is_string())
                        throw std::runtime_error(
                            "board \"" + id + "\": expected {\"score\": n >= 0, \"date\": text}");
                    out.push_back({s["score"].get<int64_t>(), s["date"].get<std::string>()});
                }
                // Stable, so equal scores keep their order in the file, as PostScore keeps them in
                // order of arrival.
                std::stable_sort(out.begin(), out.end(),
                                 [](const Score& x, const Score& y) { return x.score > y.score; });
            }
        }
    } catch (const std::exception& ex) {
        boards_.clear();
        leaderboardsBlocked_ = !MoveAside(l, ex.what());
    }
}

bool LocalGamesService::Unlock(std::string_view id, std::string_view date) {
    if (id.empty() || unlocked_.contains(id))
        return false;
    // Writer only reads the map, so the look-up above goes without the lock; the change needs it,
    // as WriteChanged may be walking the map.
    std::unique_lock lock(mutex_);
    unlocked_.emplace(id, date);
    Changed(true, false, lock);
    return true;
}

bool LocalGamesService::IsUnlocked(std::string_view id) const {
    return unlocked_.contains(id);
}

void LocalGamesService::PostScore(std::string_view board, int64_t score, std::string_view date) {
    if (board.empty() || score < 0)
        return;
    std::unique_lock lock(mutex_);
    auto it = boards_.find(board);
    if (it == boards_.end()) {
        it = boards_.emplace(std::string(board), std::vector<Score>{}).first;
        it->second.reserve(MaxScores + 1); // later scores move within it
    }
    std::vector<Score>& scores = it->second;
    // Finds the first lower score, so an equal one goes behind those already there: posting 30 to
    // 50, 30, 10 gives 50, 30, 30, 10.
    auto at = std::find_if(scores.begin(), scores.end(),
                           [score](const Score& s) { return s.score < score; });
    // The table is full and holds nothing lower, so the score has no place; nothing is marked
    // dirty and no file is written.
    if (at == scores.end() && scores.size() >= MaxScores)
        return;
    scores.insert(at, Score{score, std::string(date)});
    if (scores.size() > MaxScores)
        scores.resize(MaxScores);
    Changed(false, true, lock);
}

const std::vector<LocalGamesService::Score>& LocalGamesService::Scores(std::string_view b) const {
    // Static, because the result is a reference and must outlive the call for an unknown board
    // too.
    static const std::vector<Score> none;
    auto it = boards_.find(b);
    return it == boards_.end() ? none : it->second;
}

// Gives the date in UTC, so near midnight it can differ from the player's local day.
std::string LocalGamesService::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

} // namespace game
