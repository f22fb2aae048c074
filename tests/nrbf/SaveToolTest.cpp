// gravemire-save run as a player or maintainer would run it, on the reference files.
#ifdef GM_SAVE_TOOL

#include "game/save/nrbf/Codec.h"
#include "tests/nrbf/NrbfFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

// Runs the gravemire-save executable as a child process and judges it by exit status, captured
// output and the files it leaves behind. SetUp gives the running test an empty folder and TearDown
// removes it; Tool spawns the program, waits for it and returns a ToolRun. Saves the tool writes
// are compared byte for byte with the fixtures, while dumps are parsed as JSON and compared with a
// listing or edited and fed back to import. Tool deletes its capture files before returning, which
// the last test needs when it checks the folder's contents.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using nrbftest::Fixture;
using Bytes = std::vector<std::uint8_t>;

// Status stays -1 when the program could not be started, so a failed spawn satisfies neither the
// tests that expect 0 nor those that expect 1.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests that run in parallel apart. A folder left by an
        // earlier run with the same id is cleared first.
        dir_ = fs::path(::testing::TempDir()) /
               ("gm_save_tool_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }
    static std::string Data(const std::string& name) {
        return std::string(GM_TEST_DATA) + "/nrbf/" + name;
    }

    ToolRun Tool(std::vector<std::string> args) const {
        // The program path becomes argv[0]. It goes in before any pointer is taken, because the
        // insertion moves the strings that argv will point into.
        args.insert(args.begin(), GM_SAVE_TOOL);
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        const std::string outPath = Path("stdout.txt"), errPath = Path("stderr.txt");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // Output goes to files instead of pipes, so a large dump cannot fill a pipe and block the
        // child while the parent sits in waitpid.
        posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        ToolRun r;
        if (posix_spawn(&pid, GM_SAVE_TOOL, &fa, nullptr, argv.data(), environ) == 0) {
            int ws = 0;
            ::waitpid(pid, &ws, 0);
            // Death by a signal maps to 128 plus its number, as shells do: signal 11 gives 139. A
            // crash therefore never passes for the exit status 1 of an orderly refusal.
            r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
        }
        posix_spawn_file_actions_destroy(&fa);
        r.out = Slurp(outPath);
        r.err = Slurp(errPath);
        fs::remove(outPath);
        fs::remove(errPath);
        return r;
    }

    // Files in the test folder other than the ones the test made itself.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            names.push_back(e.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// Turns a dumped value into the text form of the listing: the array [1,0,2] becomes "1,0,2", an
// empty array an empty string, and anything else its plain JSON text.
std::string JsonListingValue(const nlohmann::json& v) {
    if (!v.is_array()) {
        return v.dump();
    }
    std::string s;
    for (const auto& e : v) {
        s += (s.empty() ? "" : ",") + e.dump();
    }
    return s;
}

TEST_F(SaveTool, DumpPrintsEveryFieldUnderItsName) {
    const ToolRun r = Tool({"dump", Data("filled.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    // The listing drives the comparison, so a key missing from the dump fails here; extra keys
    // such as library and repairs are checked separately below.
    for (const auto& [key, value] : nrbftest::Listing("filled.txt")) {
        ASSERT_TRUE(j.contains(key)) << key;
        EXPECT_EQ(JsonListingValue(j[key]), value) << key;
    }
    EXPECT_EQ(j["library"], std::string(nrbf::GAME_LIBRARY_NAME));
    EXPECT_EQ(j["repairs"], nlohmann::json::array());
}

TEST_F(SaveTool, DumpOfAnOldRecordShowsItAsLoadedWithItsRepairs) {
    const ToolRun r = Tool({"dump", Data("old_no_stars.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    // A braced list of plain strings makes a JSON array, so the order of the repairs is compared
    // as well as their names.
    EXPECT_EQ(j["repairs"], (nlohmann::json{"levelWeapons.padded", "unLockedWeapons.padded",
                                            "lstStarstInLevels.missing"}));
    EXPECT_EQ(JsonListingValue(j["levelWeapons"]), "1,0,2,0,3,0,4,0,5,9,0,0");
    EXPECT_EQ(j["lstStarstInLevels"].size(), 100u);
    EXPECT_EQ(j["totalKills"], 800);
}

// Rewriting the old record must give back its old bytes, so no padding may reach the output here;
// import, tested next, writes the repaired shape instead.
TEST_F(SaveTool, RewriteAndNewGiveTheReferenceBytes) {
    for (const char* name : {"new_record.dat", "filled.dat", "old_no_stars.dat"}) {
        const ToolRun r = Tool({"rewrite", Data(name), Path("out.dat")});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(nrbftest::ReadBytes(Path("out.dat")), Fixture(name)) << name;
    }
    const ToolRun n = Tool({"new", Path("new.dat")});
    ASSERT_EQ(n.status, 0) << n.err;
    EXPECT_EQ(nrbftest::ReadBytes(Path("new.dat")), Fixture("new_record.dat"));
}

TEST_F(SaveTool, ImportOfADumpRestoresTheSave) {
    const ToolRun dump = Tool({"dump", Data("filled.dat")});
    ASSERT_EQ(dump.status, 0);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(Path("filled.json")) << dump.out;
    const ToolRun imp = Tool({"import", Path("filled.json"), Path("back.dat")});
    ASSERT_EQ(imp.status, 0) << imp.err;
    EXPECT_EQ(nrbftest::ReadBytes(Path("back.dat")), Fixture("filled.dat"));

    // An old record comes back in its repaired, current shape.
    const ToolRun old = Tool({"dump", Data("old_no_stars.dat")});
    std::ofstream(Path("old.json")) << old.out;
    ASSERT_EQ(Tool({"import", Path("old.json"), Path("old.dat")}).status, 0);
    const nrbf::DecodeResult d = nrbf::Decode(nrbftest::ReadBytes(Path("old.dat")));
    ASSERT_TRUE(d) << d.error.ToString();
    EXPECT_EQ(d.record->levelWeapons.size(), 12u);
    EXPECT_EQ(d.record->lstStarstInLevels.Count(), 100u);
    EXPECT_EQ(d.record->experience, 123456789);
    // Dumping the imported file again must report no repairs, which shows that the repaired shape
    // itself was stored.
    const ToolRun again = Tool({"dump", Path("old.dat")});
    EXPECT_EQ(nlohmann::json::parse(again.out)["repairs"], nlohmann::json::array());
}

TEST_F(SaveTool, CheckExitsZeroOnlyForReadableSaves) {
    const ToolRun ok = Tool({"check", Data("filled.dat")});
    EXPECT_EQ(ok.status, 0) << ok.err;
    const ToolRun old = Tool({"check", Data("old_no_stars.dat")});
    EXPECT_EQ(old.status, 0);
    // A repairable save still counts as readable: status 0, with the repair named on stdout.
    EXPECT_NE(old.out.find("lstStarstInLevels.missing"), std::string::npos) << old.out;

    const ToolRun wrong = Tool({"check", Data("two_objects_or_wrong_type.dat")});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("offset 86 (0x56): expected the root object to be a PlayerData, "
                             "found class 'Settings'"),
              std::string::npos)
        << wrong.err;

    Bytes cut = Fixture("filled.dat");
    // Keeps the first 700 bytes, so the record stops before its end.
    cut.resize(700);
    std::ofstream(Path("cut.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    const ToolRun truncated = Tool({"check", Path("cut.dat")});
    EXPECT_EQ(truncated.status, 1);
    EXPECT_NE(truncated.err.find("end of data"), std::string::npos) << truncated.err;

    EXPECT_EQ(Tool({"check", Path("missing.dat")}).status, 1);
    EXPECT_EQ(Tool({"check", dir_.string()}).status, 1);
}

TEST_F(SaveTool, BadInputLeavesNoOutputAndKeepsAnExistingOne) {
    const std::string keep = "previous contents";
    std::ofstream(Path("existing.dat")) << keep;
    // Each pair holds a label and the text stderr must contain. Entry i belongs to jsons[i], so
    // both lists must be extended in the same order.
    const std::vector<std::pair<std::string, std::string>> badJson = {
        {"not json", "not valid JSON"},
        {"unknown key", "unknown key 'colour'"},
        {"out of range", "key 'brains': expected an integer from -2147483648 to 2147483647"},
        {"wrong type", "key 'unLockedWeapons[1]': expected true or false"},
        {"missing key", "missing key 'experience'"},
        {"deeply nested value", "key 'brains': expected an integer"},
        {"capacity below the length", "key 'lstStarstInLevels.capacity': expected an integer "
                                      "from 100 to"},
    };
    const ToolRun dump = Tool({"dump", Data("filled.dat")});
    nlohmann::json j = nlohmann::json::parse(dump.out);
    std::vector<std::string> jsons;
    jsons.push_back("{\"brains\": ");
    {
        nlohmann::json k = j;
        k["colour"] = 1;
        jsons.push_back(k.dump());
    }
    {
        nlohmann::json k = j;
        // One more than the largest 32-bit signed integer, 2147483647.
        k["brains"] = 2147483648LL;
        jsons.push_back(k.dump());
    }
    {
        nlohmann::json k = j;
        k["unLockedWeapons"][1] = 1;
        jsons.push_back(k.dump());
    }
    {
        nlohmann::json k = j;
        k.erase("experience");
        jsons.push_back(k.dump());
    }
    {
        nlohmann::json k = j;
        k.erase("brains");
        // Built as text: the closing brace is dropped, then brains is appended as 100000 nested
        // arrays and the object closed again. Erasing brains first avoids a duplicate key. The
        // tool must answer with a key error, not run out of stack.
        std::string text = k.dump();
        text.pop_back();
        text += ",\"brains\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
        jsons.push_back(text);
    }
    {
        nlohmann::json k = j;
        k["lstStarstInLevels.capacity"] = 3;
        jsons.push_back(k.dump());
    }
    ASSERT_EQ(jsons.size(), badJson.size());
    for (std::size_t i = 0; i < jsons.size(); ++i) {
        std::ofstream(Path("bad.json")) << jsons[i];
        // Every bad input is tried against a new output path and an existing one, since a failure
        // may neither create the first nor touch the second.
        for (const char* out : {"fresh.dat", "existing.dat"}) {
            const ToolRun r = Tool({"import", Path("bad.json"), Path(out)});
            EXPECT_EQ(r.status, 1) << badJson[i].first;
            EXPECT_NE(r.err.find(badJson[i].second), std::string::npos)
                << badJson[i].first << ": " << r.err;
        }
    }
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"rewrite", Data("two_objects_or_wrong_type.dat"), Path("fresh.dat")},
             {"rewrite", Data("two_objects_or_wrong_type.dat"), Path("existing.dat")},
             {"rewrite", Path("missing.dat"), Path("fresh.dat")},
             {"new", Path("no_such_folder/new.dat")},
             {"dump"},
             {"frobnicate", Path("fresh.dat")},
         }) {
        const ToolRun r = Tool(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
    EXPECT_EQ(Slurp(Path("existing.dat")), keep);
    // Both names were written by the test itself, so a leftover fresh.dat or temporary file would
    // show up as an extra entry.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"bad.json", "existing.dat"}));
}

} // namespace

#endif
