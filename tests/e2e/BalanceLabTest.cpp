// The balance lab (scripts/balance) on a tiny run: its table and its JSON agree with each other
// and with what the runs can have been.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// As long as the script has not exited by itself, the status stays -1, which no test here accepts.
struct Output {
    int status = -1;
    std::string out;
};

// Runs the script from the source tree, two folders above the test data, against the programs of
// this build. Standard error is not captured unless the caller adds a redirection to the
// arguments.
Output Lab(const std::string& args) {
    const fs::path script = fs::path(GM_TEST_DATA).parent_path().parent_path() / "scripts/balance";
    const std::string cmd =
        "python3 " + script.string() + " --build " + std::string(GM_BINARY_DIR) + " " + args;
    Output o;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return o;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        o.out.append(buf.data(), n);
    const int st = pclose(p);
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return o;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// Splits at runs of white space, so the padding that lines up the table's columns does not matter.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// Two levels and endless with two seeds each: six short runs, shown as four rows because the story
// levels also get a row together.
constexpr const char* kTiny = "--mode both --levels 1-2 --seeds 2 --seconds 10 --jobs 2";

TEST(BalanceLab, TinyRunPrintsOneWellFormedRowPerGroup) {
    const Output o = Lab(kTiny);
    ASSERT_EQ(o.status, 0) << o.out;
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 7u) << o.out; // settings, header, rule, 2 levels, all, endless
    const std::vector<std::string> head = Words(lines[1]);
    ASSERT_FALSE(head.empty());
    EXPECT_EQ(head[0], "group");
    EXPECT_EQ(lines[2].find_first_not_of('-'), std::string::npos);
    const std::vector<std::string> groups = {"story 1", "story 2", "story all", "endless"};
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::string& row = lines[3 + i];
        SCOPED_TRACE(row);
        // A search from the back limited to position 0 asks whether the row starts with the
        // group's name.
        ASSERT_EQ(row.rfind(groups[i], 0), 0u);
        // The name is cut off before splitting, since "story 1" is two words and "endless" one;
        // the figures then have the same index in each row.
        std::vector<std::string> w = Words(row.substr(groups[i].size()));
        // runs, won, died, time, revived, won unrevived, stars, survival min/median/p90/max,
        // kills by kind, total, phases, boss reached, boss killed
        ASSERT_EQ(w.size(), 16u);
        // "story all" pools two levels with two seeds each, so 4 runs; the other rows have one run
        // per seed.
        EXPECT_EQ(std::stoi(w[0]), groups[i] == "story all" ? 4 : 2);
        // Won, died and out of time share out all the runs. They are printed as rounded
        // percentages, so the sum may be off by up to 1.
        EXPECT_NEAR(std::stod(w[1]) + std::stod(w[2]) + std::stod(w[3]), 100, 1);
        // Ten seconds: nobody wins, and every run is still going on or over by then.
        EXPECT_EQ(std::stod(w[1]), 0);
        // Wins without a revival are part of the wins, so their share cannot be larger.
        EXPECT_LE(std::stod(w[5]), std::stod(w[1]));
        const double lo = std::stod(w[7]), med = std::stod(w[8]), p90 = std::stod(w[9]),
                     hi = std::stod(w[10]);
        EXPECT_LE(lo, med);
        EXPECT_LE(med, p90);
        EXPECT_LE(p90, hi);
        EXPECT_GT(lo, 0);
        // The 0.05 leaves a little room above the ten seconds asked for.
        EXPECT_LE(hi, 10.05);
        // Four slashes separate five figures, one for each enemy kind that the JSON rows name.
        EXPECT_EQ(std::count(w[11].begin(), w[11].end(), '/'), 4);
    }
}

TEST(BalanceLab, JsonRowsCarryTheSameFigures) {
    const Output o = Lab(std::string(kTiny) + " --json");
    ASSERT_EQ(o.status, 0) << o.out;
    // With exceptions turned off, broken JSON gives a discarded value; the check below then fails
    // and prints the output instead of throwing.
    const nlohmann::json j = nlohmann::json::parse(o.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << o.out;
    ASSERT_EQ(j["rows"].size(), 4u);
    for (const nlohmann::json& r : j["rows"]) {
        SCOPED_TRACE(r.dump());
        const double sum =
            r["won"].get<double>() + r["died"].get<double>() + r["time"].get<double>();
        // Here the shares are unrounded fractions of 1, not percentages, so the tolerance can be
        // tiny.
        EXPECT_NEAR(sum, 1.0, 1e-9);
        EXPECT_LE(r["survival"]["max"].get<double>(), 10.05);
        for (const char* k : {"Basic", "Fast", "Big", "Special", "Ultra", "total"})
            EXPECT_TRUE(r["kills"].contains(k)) << k;
        EXPECT_GE(r["phases_max"].get<int>(), 1);
    }
}

// Two short runs on one record that starts with brains, the bot shopping before each: a row per
// run, brains spent in the first visit, and levels that only rise.
TEST(BalanceLab, BotShopChainHasARowPerRunAndLevelsThatRise) {
    // Standard error is dropped here, so what is parsed below is the script's standard output
    // alone.
    const Output o =
        Lab("--mode endless --chain 2 --bot-shop --brains 100 --seconds 20 --json 2>/dev/null");
    ASSERT_EQ(o.status, 0) << o.out;
    const nlohmann::json j = nlohmann::json::parse(o.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << o.out;
    const nlohmann::json& runs = j["chain"];
    ASSERT_EQ(runs.size(), 2u) << o.out;
    int bought = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const nlohmann::json& r = runs[i];
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["run"].get<int>(), static_cast<int>(i) + 1);
        EXPECT_GT(r["survival"].get<double>(), 0);
        EXPECT_LE(r["survival"].get<double>(), 20.05);
        // A visit cannot spend more than the brains the bot walked in with.
        EXPECT_LE(r["spent"].get<int>(), r["shop_brains"].get<int>());
        bought += r["upgrades"].get<int>();
        // The first run has none before it to compare with, and i - 1 would wrap around.
        if (i == 0)
            continue;
        // A weapon absent from the later run counts as level 0, so losing one that had been raised
        // fails as well.
        for (const auto& [weapon, level] : runs[i - 1]["levels"].items())
            EXPECT_GE(r["levels"].value(weapon, 0), level.get<int>()) << weapon;
    }
    // Without a purchase the comparison of levels would pass with nothing having risen.
    EXPECT_GT(bought, 0);
    EXPECT_EQ(runs[0]["shop_brains"].get<int>(), 100);
    EXPECT_GT(runs[0]["spent"].get<int>(), 0);
    EXPECT_FALSE(runs[0]["bought"].empty());
}

TEST(BalanceLab, BadArgumentsAreRefusedWithAReason) {
    // Values out of range, a value that is no number, and options that do not go together.
    for (const char* args : {"--levels 0-3", "--weapons 6", "--seeds 0", "--levels x", "--bot-shop",
                             "--chain 2 --bot-shop --spend", "--chain 2 --chains 0"}) {
        SCOPED_TRACE(args);
        const Output o = Lab(std::string(args) + " 2>&1");
        // Python exits with 1 on an uncaught exception, so 2 tells a deliberate refusal from a
        // crash.
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_NE(o.out.find("balance: "), std::string::npos) << o.out;
    }
}

} // namespace
