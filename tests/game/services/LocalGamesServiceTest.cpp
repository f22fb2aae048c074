// The desktop games service's store in the data folder.
#include "game/services/LocalGamesService.h"
#include "engine/Files.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using game::LocalGamesService;

namespace {

// Binary mode keeps the bytes as given, so text read back can be compared exactly. The temporary
// stream closes the file before the function returns.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Finds damaged copies by prefix, for example "achievements.json.damaged-" with any ending, since
// the ending is not known to the test.
std::vector<fs::path> MovedAside(const fs::path& dir, std::string_view file) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(std::string(file) + ".damaged-"))
            out.push_back(entry.path());
    return out;
}

} // namespace

TEST(LocalGamesService, UnlocksAndScoresSurviveARestart) {
    gmtest::TempDir dir;
    {
        // The inner scope ends the store's life without a Flush, so whatever is still pending has
        // to be written by the time it is destroyed.
        LocalGamesService store(dir.path());
        store.Load();
        EXPECT_TRUE(store.Unlock("combo_10", "2026-01-02"));
        // A repeated unlock returns false, which tells the caller that nothing new was earned.
        EXPECT_FALSE(store.Unlock("combo_10", "2026-01-03"));
        for (int64_t score : {12, 57, 30})
            store.PostScore("board", score, "2026-01-02");
    }
    LocalGamesService again(dir.path());
    again.Load();
    EXPECT_TRUE(again.IsUnlocked("combo_10"));
    EXPECT_FALSE(again.IsUnlocked("combo_25"));
    const auto& scores = again.Scores("board");
    ASSERT_EQ(scores.size(), 3u);
    // Scores come back highest first whatever order they were posted in: 12, 57, 30 is read as 57,
    // 30, 12.
    EXPECT_EQ(scores[0].score, 57);
    EXPECT_EQ(scores[2].score, 12);
    EXPECT_EQ(scores[0].date, "2026-01-02");
}

TEST(LocalGamesService, KeepsTheBestTenScores) {
    gmtest::TempDir dir;
    LocalGamesService store(dir.path());
    store.Load();
    // Posts 10 to 120 in rising order. Ten places keep 30 to 120, so 10 and 20 drop out, and the 5
    // posted afterwards never gets in.
    for (int64_t s = 1; s <= 12; ++s)
        store.PostScore("board", s * 10, "d");
    store.PostScore("board", 5, "d");
    const auto& scores = store.Scores("board");
    ASSERT_EQ(scores.size(), LocalGamesService::MaxScores);
    EXPECT_EQ(scores.front().score, 120);
    EXPECT_EQ(scores.back().score, 30);
}

TEST(LocalGamesService, AWriteCutShortByAKillLeavesTheLastGoodFile) {
    gmtest::TempDir dir;
    {
        LocalGamesService store(dir.path());
        store.Load();
        store.Unlock("combo_10", "d");
    }
    // What a killed process leaves: a half-written temporary beside the real file.
    WriteText(dir.path() / "achievements.json.tmp-99999", "{\"version\": 1, \"unlo");
    LocalGamesService again(dir.path());
    // The leftover has another name than the real file, so it is neither read nor taken for
    // damage, and nothing is moved aside.
    again.Load();
    EXPECT_TRUE(again.IsUnlocked("combo_10"));
    EXPECT_TRUE(MovedAside(dir.path(), "achievements.json").empty());
}

TEST(LocalGamesService, ADamagedFileIsMovedAsideAndTheServiceGoesOn) {
    struct Case {
        const char* file;
        const char* text;
    };
    // Besides text that is not JSON, a file counts as damaged if it has another version, a value
    // of the wrong type, a negative score or an entry without its date.
    const Case cases[] = {
        {"achievements.json", "not json"},
        {"achievements.json", R"({"version": 2, "unlocked": {}})"},
        {"achievements.json", R"({"version": 1, "unlocked": {"a": 3}})"},
        {"leaderboards.json", R"({"version": 1, "boards": {"b": [{"score": -1, "date": "d"}]}})"},
        {"leaderboards.json", R"({"version": 1, "boards": {"b": [{"score": 1}]}})"},
    };
    for (const Case& c : cases) {
        gmtest::TempDir dir;
        WriteText(dir.path() / c.file, c.text);
        LocalGamesService store(dir.path());
        store.Load();
        const auto aside = MovedAside(dir.path(), c.file);
        // Stops the test before aside[0] is read from an empty list.
        ASSERT_EQ(aside.size(), 1u) << c.text;
        std::string kept;
        // The damaged content is kept byte for byte, so it can still be looked at or recovered.
        engine::Files::ReadAll(aside[0], kept);
        EXPECT_EQ(kept, c.text);
        // A fresh file takes its place at the next change.
        store.Unlock("x", "d");
        store.PostScore("b", 4, "d");
        store.Flush();
        LocalGamesService again(dir.path());
        again.Load();
        EXPECT_TRUE(again.IsUnlocked("x")) << c.text;
        EXPECT_EQ(again.Scores("b").size(), 1u) << c.text;
    }
}

TEST(LocalGamesService, AnUnlockInAFrameAllocatesNothingAndIsOnDiskOnceFlushed) {
    gmtest::TempDir dir;
    LocalGamesService store(dir.path());
    store.Load();
    // Ids longer than a short string's inline room, as the games service's are.
    const std::string ids[] = {"CgkI8vXk2oUBEAIQAQ_onerun_kills_50", "CgkI8vXk2oUBEAIQAg_combo_10"};
    // Taken after the ids are built, so their own heap memory is not counted. The count covers the
    // calling thread alone, the one on which a frame would run.
    const uint64_t before = gmtest::ThreadAllocationCount();
    for (const std::string& id : ids)
        EXPECT_TRUE(store.Unlock(id, "2026-12-26"));
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    // The unlock is visible in memory before anything is known to be on disk; the flush below is
    // what the second store depends on.
    EXPECT_TRUE(store.IsUnlocked(ids[1]));
    store.Flush();
    LocalGamesService again(dir.path());
    again.Load();
    for (const std::string& id : ids)
        EXPECT_TRUE(again.IsUnlocked(id)) << id;
}
