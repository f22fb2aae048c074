// Whole runs of the game scene through the game program, headless.
#include "tests/e2e/RunProcess.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Base(const gmtest::TempDir& dir) {
    return "--headless --scene GameScene --data-dir " + dir.path().string();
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
        EXPECT_TRUE(s["kills"].contains("total"));
        if (c.storyLevel) {
            EXPECT_EQ(s["story_level"], c.storyLevel);
        }
    }
}

} // namespace
