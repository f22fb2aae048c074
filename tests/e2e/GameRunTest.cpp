// Whole runs of the game scene through the game program, headless, played by the auto-play bot.
#include "game/save/nrbf/Codec.h"
#include "tests/e2e/RunProcess.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Base(const gmtest::TempDir& dir) {
    return "--headless --scene GameScene --data-dir " + dir.path().string();
}

// The summary without what depends on the machine's speed.
nlohmann::json Repeatable(nlohmann::json s) {
    s.erase("wall_seconds");
    s.erase("sim_speed");
    return s;
}

int KindsKilled(const nlohmann::json& s) {
    int kinds = 0;
    for (const char* k : {"Basic", "Fast", "Big", "Ultra", "Special"})
        if (s["kills"][k].get<int>() > 0)
            ++kinds;
    return kinds;
}

int SumOfKinds(const nlohmann::json& s) {
    int n = 0;
    for (const char* k : {"Basic", "Fast", "Big", "Ultra", "Special"})
        n += s["kills"][k].get<int>();
    return n;
}

std::optional<nrbf::PlayerData> ReadSave(const fs::path& dir) {
    std::ifstream in(dir / "PlayerSavefile.dat", std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    nrbf::DecodeResult r = nrbf::Decode(bytes);
    if (!r)
        return std::nullopt;
    return std::move(*r.record);
}

TEST(GameRun, SummaryNamesTheRunAndHowItEnded) {
    gmtest::TempDir dir;
    struct Case {
        const char* args;
        const char* mode;
        int storyLevel;
    } cases[] = {
        {"", "endless", 0},
        {" --mode story --level 3", "story", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        e2e::Run r = e2e::Gravemire(Base(dir) + " --seconds 2" + c.args);
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_TRUE(r.summary.is_object()) << r.out;
        const nlohmann::json& s = r.summary;
        EXPECT_EQ(s["scene"], "GameScene");
        EXPECT_EQ(s["mode"], c.mode);
        EXPECT_EQ(s["result"], "time");
        for (const char* key : {"experience", "level", "brains", "diamonds", "state_hash"})
            EXPECT_TRUE(s.contains(key)) << key;
        // A run still going on has lasted all of its seconds, in its first phase.
        EXPECT_NEAR(s["survival_seconds"].get<double>(), s["game_seconds"].get<double>(), 0.05);
        EXPECT_EQ(s["phases_reached"], 1);
        EXPECT_EQ(s["phase"], "normal");
        EXPECT_TRUE(s["kills"].contains("total"));
        if (c.storyLevel) {
            EXPECT_EQ(s["story_level"], c.storyLevel);
        }
    }
}

// Five minutes of endless play by the bot: several kinds of zombie die, and a second run with
// the same seed (from the same fresh start) is the same run.
TEST(GameRun, EndlessBotRunKillsSeveralKindsAndRepeatsForItsSeed) {
    nlohmann::json first;
    for (int i = 0; i < 2; ++i) {
        gmtest::TempDir dir;
        e2e::Run r = e2e::Gravemire(Base(dir) + " --autoplay --seconds 300 --seed 1");
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_TRUE(r.summary.is_object()) << r.out;
        const nlohmann::json& s = r.summary;
        if (i == 0) {
            first = s;
            EXPECT_GE(KindsKilled(s), 2) << s.dump();
            EXPECT_EQ(SumOfKinds(s), s["kills"]["total"].get<int>()) << s.dump();
            EXPECT_GT(s["experience"].get<int>(), 0);
            EXPECT_NE(s["result"], "won"); // endless is never won
            continue;
        }
        EXPECT_EQ(Repeatable(s), Repeatable(first));
    }
}

TEST(GameRun, StoryLevelPlayedByTheBotReachesAResult) {
    gmtest::TempDir dir;
    e2e::Run r = e2e::Gravemire(Base(dir) + " --autoplay --mode story --level 1 --seconds 240");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    const std::string result = r.summary["result"];
    EXPECT_TRUE(result == "won" || result == "died") << r.summary.dump();
    EXPECT_EQ(r.summary["mode"], "story");
}

// The record written at the end of a run holds its results, and the next launch plays on
// from it: experience, brains and the lifetime counters carry over.
TEST(GameRun, RunResultsAreSavedAndCarryIntoTheNextLaunch) {
    gmtest::TempDir dir;
    // Long enough for the bot to die: an endless run always ends, within minutes.
    const std::string args = Base(dir) + " --autoplay --seconds 900";
    e2e::Run one = e2e::Gravemire(args + " --seed 1");
    ASSERT_EQ(one.status, 0) << one.out;
    ASSERT_EQ(one.summary["result"], "died") << one.summary.dump();
    // The game runs on behind the end screens; the run itself lasted until the death.
    EXPECT_GT(one.summary["survival_seconds"].get<double>(), 0);
    EXPECT_LT(one.summary["survival_seconds"].get<double>(),
              one.summary["game_seconds"].get<double>() - 3);
    EXPECT_GE(one.summary["phases_reached"].get<int>(), 1);
    const int kills1 = one.summary["kills"]["total"];
    const int64_t exp1 = one.summary["experience"];
    const int brains1 = one.summary["brains"];
    std::optional<nrbf::PlayerData> saved = ReadSave(dir.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->totalKills, kills1);
    EXPECT_EQ(saved->oneRunKillRecord, kills1);
    EXPECT_EQ(saved->experience, exp1);
    EXPECT_EQ(saved->brains, brains1);
    EXPECT_EQ(saved->deaths, 1);

    e2e::Run two = e2e::Gravemire(args + " --seed 2");
    ASSERT_EQ(two.status, 0) << two.out;
    const nlohmann::json& s = two.summary;
    // The second run started from the first one's experience.
    EXPECT_EQ(s["experience"].get<int64_t>() - s["experience_gained"].get<int64_t>(), exp1);
    saved = ReadSave(dir.path());
    ASSERT_TRUE(saved);
    ASSERT_EQ(s["result"], "died") << s.dump();
    const int kills2 = s["kills"]["total"];
    EXPECT_EQ(saved->totalKills, kills1 + kills2);
    EXPECT_EQ(saved->oneRunKillRecord, std::max(kills1, kills2));
    EXPECT_EQ(saved->brains, brains1 + s["brains"].get<int>());
    EXPECT_EQ(saved->experience, s["experience"].get<int64_t>());
    EXPECT_EQ(saved->deaths, 2);
}

} // namespace

// Without a scene or a run on the command line the program starts where the app does: a fresh
// install waits at the consent screen; outside the EU (the desktop side's setting) it goes on,
// set to full volume before the main menu was ever shown.
TEST(GameRun, PlainLaunchStartsAtTheSplashAndReachesTheIntroAtFullVolume) {
    gmtest::TempDir dir;
    e2e::Run held = e2e::Gravemire("--headless --seconds 4 --data-dir " + dir.path().string());
    ASSERT_EQ(held.status, 0) << held.out;
    EXPECT_EQ(held.summary["scene"], "Consent") << held.out;
    {
        std::ofstream side(dir.path() / "desktop_side.json");
        side << R"({"inEU": false})";
    }
    e2e::Run r = e2e::Gravemire("--headless --seconds 4 --data-dir " + dir.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.summary["scene"], "Intro");
    std::ifstream prefs(dir.path() / "prefs.json");
    ASSERT_TRUE(prefs.good());
    const nlohmann::json p = nlohmann::json::parse(prefs);
    const nlohmann::json& v = p["values"];
    EXPECT_FALSE(v.contains("applicationFirstRun")) << p.dump();
    ASSERT_TRUE(v.contains("musicVolume") && v.contains("soundVolume")) << p.dump();
    EXPECT_EQ(v["musicVolume"]["value"], 1.0);
    EXPECT_EQ(v["soundVolume"]["value"], 1.0);
}
