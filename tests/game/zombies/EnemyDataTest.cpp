/*
 * Checks the loaders behind the zombie and spawner settings in two ways. The first test loads the
 * shipped files from disk, checks a few values, then parses an edited copy with a small known
 * curve. The second damages the shipped text one spot at a time and expects a DataError that names
 * both the file and the key. Both depend on the exact wording of the shipped files, so
 * reformatting those can make an edit here miss its target.
 */
#include "game/zombies/EnemyData.h"
#include "engine/Error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace game;

namespace {

// A file that can't be opened gives an empty string, so the failure shows up later, in Replace or
// in the parser.
std::string Shipped(const char* name) {
    std::ifstream f(std::string(GM_SOURCE_ASSETS) + "/data/" + name);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Changes the first match only. When the text isn't found the test is marked failed with that
// text, so a case gone stale can't pass unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(EnemyData, ShippedFilesLoadWithEveryKind) {
    EnemiesData e = EnemiesData::Load(std::string(GM_SOURCE_ASSETS) + "/data/enemies.json");
    EXPECT_EQ(e.Of(EnemyTypes::Ultra).type, EnemyTypes::Ultra);
    EXPECT_TRUE(e.Of(EnemyTypes::Big).bossEnemy);
    EXPECT_EQ(e.Of(EnemyTypes::Special).type, EnemyTypes::Basic) << "Special is a Basic";
    SpawnerData s = SpawnerData::Load(std::string(GM_SOURCE_ASSETS) + "/data/spawner.json");
    // Exact equality works because the value is only read from text to the nearest float, with no
    // arithmetic on it.
    EXPECT_EQ(s.DefaultEnemyY, -2.370101f);
    // The shipped curve starts easy and never gets easier along the map.
    EXPECT_EQ(s.DifficultyInStory.Evaluate(0), 0);
    // The steps run past 1, so the flat part after the last key is compared too; equal neighbours
    // pass.
    for (float t = 0; t < 1.2f; t += 0.05f)
        EXPECT_LE(s.DifficultyInStory.Evaluate(t), s.DifficultyInStory.Evaluate(t + 0.05f)) << t;
    // A curve is read as straight lines between its keys, held flat past the last one.
    nlohmann::json j = nlohmann::json::parse(Shipped("spawner.json"));
    // Pairs that start with a number stay arrays here; nlohmann turns them into an object only
    // when each starts with a string. 0.25 is halfway to the key at 0.5, giving 0.2, and 0.75 is
    // halfway from 0.4 to 1, giving 0.7.
    j["DifficultyInStory"] = {{0, 0}, {0.5, 0.4}, {1, 1}};
    SpawnerData c = SpawnerData::Parse(j.dump(), "spawner.json");
    EXPECT_FLOAT_EQ(c.DifficultyInStory.Evaluate(0.25f), 0.2f);
    EXPECT_FLOAT_EQ(c.DifficultyInStory.Evaluate(0.75f), 0.7f);
    EXPECT_FLOAT_EQ(c.DifficultyInStory.Evaluate(2), 1);
}

TEST(EnemyData, BadFilesNameTheFileAndTheKey) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* mentions;
    };
    // Each from string must match the shipped text to the last space.
    const Case cases[] = {
        {"enemies.json", "\"StartingHealth\": 60,", "\"StartingHealth\": 60, \"Armour\": 3,",
         "Armour"},
        {"enemies.json", "\"SpeedBase\": 1.0,", "\"SpeedBase\": \"fast\",", "SpeedBase"},
        {"enemies.json", "\"SpecialZombieProbability\": 0.1,", "\"SpecialZombieProbability\": 1.5,",
         "SpecialZombieProbability"},
        {"enemies.json", "\"skins\": [\"zombie 1\", \"zombie 2\", \"zombie 3\"]", "\"skins\": []",
         "skins"},
        {"enemies.json", "\"#eafff0\"", "\"green\"", "tints"},
        {"enemies.json", "\"Ultra\": {", "\"Boss\": {", "Ultra"},
        {"spawner.json", "[40, 16, 12, 2]", "[40, 16, 0, 2]", "MaxEnemyPoolSize"},
        {"spawner.json", "[40, 16, 12, 2]", "[40, 16, 12]", "MaxEnemyPoolSize"},
        {"spawner.json", "\"DifficultyInStory\": [[0, 0]",
         "\"DifficultyInStory\": [[0.5, 0.4], [0, 0]", "DifficultyInStory"},
        {"spawner.json", "\"quietTime\": 8,", "\"quietTime\": -1,", "quietTime"},
        {"spawner.json", "\"version\": 1", "\"version\": 9", "version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.mentions);
        const std::string text = Replace(Shipped(c.file), c.from, c.to);
        try {
            if (std::string(c.file) == "enemies.json")
                EnemiesData::Parse(text, c.file);
            else
                SpawnerData::Parse(text, c.file);
            // Reached only when the parser threw nothing. An exception of another type isn't
            // caught below and fails the whole test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.file), std::string::npos) << m;
            EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
        }
    }
}

} // namespace
