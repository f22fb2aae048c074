#include "engine/Prefs.h"
#include "engine/Data.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(Preferences, RoundTripAcrossTwoProcesses) {
    gmtest::TempDir dir;
    fs::path file = dir.path() / "prefs.json";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PreferenceStore p(file);
        p.SetInt("maxLevelInStoryReached", 7);
        p.SetFloat("soundVolume", 0.25f);
        p.SetString("LastScene", "Shop");
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        _exit(p.Save() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    PreferenceStore q(file);
    EXPECT_EQ(q.GetInt("maxLevelInStoryReached", 1), 7);
    EXPECT_FLOAT_EQ(q.GetFloat("soundVolume", 1), 0.25f);
    EXPECT_EQ(q.GetString("LastScene"), "Shop");
    EXPECT_FALSE(q.HasKey("gone"));
    EXPECT_EQ(q.GetInt("missing", 42), 42);
    EXPECT_EQ(q.GetInt("LastScene", 5), 5) << "a value of another type reads as the default";
    q.DeleteAll();
    EXPECT_FALSE(q.HasKey("LastScene"));
}

TEST(Preferences, DamagedFileIsMovedAsideAndDefaultsApply) {
    const char* damaged[] = {"{not json", "[1,2,3]",
                             R"({"version":1,"values":{"a":{"type":"int","value":"x"}}})",
                             R"({"version":2,"values":{}})", ""};
    for (const char* text : damaged) {
        gmtest::TempDir dir;
        fs::path file = dir.path() / "prefs.json";
        std::ofstream(file) << text;
        std::string logged;
        Log::SetSink(
            [](LogLevel, const char* line, void* u) { *static_cast<std::string*>(u) += line; },
            &logged);
        PreferenceStore p(file);
        Log::SetSink(nullptr, nullptr);
        EXPECT_EQ(p.GetInt("a", 3), 3) << text;
        ASSERT_FALSE(p.damagedCopy().empty()) << text;
        EXPECT_TRUE(fs::exists(p.damagedCopy()));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_NE(logged.find("damaged"), std::string::npos);
        // The next save writes a good file and leaves the damaged copy alone.
        p.SetInt("a", 4);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(PreferenceStore(file).GetInt("a", 0), 4);
        EXPECT_TRUE(fs::exists(p.damagedCopy()));
    }
}

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    gmtest::TempDir dir;
    fs::path f = dir.path() / "x.dat";
    ASSERT_TRUE(Files::WriteAtomic(f, "first"));
    ASSERT_TRUE(Files::WriteAtomic(f, "second"));
    std::string got;
    ASSERT_TRUE(Files::ReadAll(f, got));
    EXPECT_EQ(got, "second");
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    std::string err;
    EXPECT_FALSE(Files::WriteAtomic(dir.path() / "no" / "such" / "dir", "x", &err));
    EXPECT_FALSE(err.empty());
}

TEST(Files, DataFolderOrderOfPrecedence) {
    setenv("GRAVEMIRE_DATA_DIR", "/env/dir", 1);
    EXPECT_EQ(Files::ResolveDataDir("/cli/dir"), fs::path("/cli/dir"));
    EXPECT_EQ(Files::ResolveDataDir(""), fs::path("/env/dir"));
    unsetenv("GRAVEMIRE_DATA_DIR");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Files::ResolveDataDir(""), fs::path("/xdg/gravemire"));
    unsetenv("XDG_DATA_HOME");
    std::string err;
    if (geteuid() != 0) {
        EXPECT_FALSE(Files::EnsureWritableDir("/proc/gravemire-no", &err));
        EXPECT_FALSE(err.empty());
    }
}

TEST(DataFiles, ErrorsNameTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"version":1,"Speed":3,"Extra":1})", "t.json: Extra: unknown key"},
        {R"({"version":1,"Speed":"fast"})", "t.json: Speed: expected a number in [0, 10]"},
        {R"({"version":1,"Speed":30})", "t.json: Speed: expected a number in [0, 10], got 30"},
        {R"({"version":1})", "t.json: Speed: missing key"},
        {R"({"version":9,"Speed":1})", "t.json: version: expected an integer in [1, 1], got 9"},
        {R"({"version":1,"Speed":1)", "t.json: not valid JSON"},
    };
    for (auto& c : cases) {
        try {
            DataObject root = DataFile::Parse(c.json, "t.json").Root();
            root.Float("Speed", 0, 10);
            root.Finish();
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, std::strlen(c.expect)), c.expect) << e.what();
        }
    }
}

} // namespace
