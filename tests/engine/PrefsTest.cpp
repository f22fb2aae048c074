/*
 * Checks stored preferences, the file helpers and the JSON data reader against real files, for the
 * most part in a temporary folder owned by the test. A preference store reads its file when it is
 * constructed, so the tests plant or save a file and then construct another store on the same path
 * to learn what reached the disk. Forked children play the part of another process, a killed app
 * or a writer that has gone. The log sink and the environment belong to the whole process, so a
 * test that sets them also puts them back.
 */
#include "engine/Prefs.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(Preferences, RoundTripAcrossTwoProcesses) {
    gmtest::TempDir dir;
    fs::path file = dir.path() / "prefs.json";
    // The child writes and the parent reads, so the values checked below can have come only
    // through the file. The parent must wait for the child before it opens its own store.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PreferenceStore p(file);
        p.SetInt("maxLevelInStoryReached", 7);
        p.SetFloat("soundVolume", 0.25f);
        p.SetString("LastScene", "Shop");
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        // _exit ends the child without running the test framework's remaining work a second time.
        // The exit status carries the result of Save, because a failed assertion in the child
        // would not be counted by the parent.
        _exit(p.Save() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    PreferenceStore q(file);
    EXPECT_EQ(q.GetInt("maxLevelInStoryReached", 1), 7);
    EXPECT_FLOAT_EQ(q.GetFloat("soundVolume", 1), 0.25f);
    EXPECT_EQ(q.GetString("LastScene"), "Shop");
    // The default is returned in three different situations: a key deleted before the save, a key
    // never written, and a key that holds another type.
    EXPECT_FALSE(q.HasKey("gone"));
    EXPECT_EQ(q.GetInt("missing", 42), 42);
    EXPECT_EQ(q.GetInt("LastScene", 5), 5) << "a value of another type reads as the default";
    q.DeleteAll();
    EXPECT_FALSE(q.HasKey("LastScene"));
}

TEST(Preferences, DamagedFileIsMovedAsideAndDefaultsApply) {
    // In turn: text that does not parse, valid JSON whose root is not an object, an int entry
    // holding a string, a version other than 1, and an empty file. None has a backup beside it, so
    // the caller's defaults are what remains.
    const char* damaged[] = {"{not json", "[1,2,3]",
                             R"({"version":1,"values":{"a":{"type":"int","value":"x"}}})",
                             R"({"version":2,"values":{}})", ""};
    for (const char* text : damaged) {
        gmtest::TempDir dir;
        fs::path file = dir.path() / "prefs.json";
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // the store opens the file.
        std::ofstream(file) << text;
        std::string logged;
        // A lambda without captures converts to a plain function pointer, so the string travels
        // through the user pointer instead. The sink has to be cleared before the string goes out
        // of scope at the end of the round.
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
    // One entry left in the folder means that neither write left a temporary behind, whatever name
    // it used.
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    std::string err;
    // The parent folders do not exist and are not created for the caller. The write fails and the
    // reason is put in the optional error string.
    EXPECT_FALSE(Files::WriteAtomic(dir.path() / "no" / "such" / "dir", "x", &err));
    EXPECT_FALSE(err.empty());
}

TEST(Files, DataFolderOrderOfPrecedence) {
    // The sources are tried from strongest to weakest: the argument, then GRAVEMIRE_DATA_DIR, then
    // XDG_DATA_HOME with "gravemire" appended. Each variable is unset before the next step, since
    // a stronger one left in place would hide the one being tested.
    setenv("GRAVEMIRE_DATA_DIR", "/env/dir", 1);
    EXPECT_EQ(Files::ResolveDataDir("/cli/dir"), fs::path("/cli/dir"));
    EXPECT_EQ(Files::ResolveDataDir(""), fs::path("/env/dir"));
    unsetenv("GRAVEMIRE_DATA_DIR");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Files::ResolveDataDir(""), fs::path("/xdg/gravemire"));
    unsetenv("XDG_DATA_HOME");
    std::string err;
    // Not run as root, because ordinary permission checks do not hold root back.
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
            // Float checks type and range for one key, and Finish comes last because a key can be
            // called unknown only once the wanted ones have been asked for. In the first case
            // Speed is 3 and passes, so the error is about Extra. The version is checked without
            // being asked for here.
            DataObject root = DataFile::Parse(c.json, "t.json").Root();
            root.Float("Speed", 0, 10);
            root.Finish();
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const DataError& e) {
            // Only the start of the message is compared, so detail may follow it, such as the
            // parser's own words after "not valid JSON". A message shorter than expected is left
            // whole by substr and simply compares unequal.
            EXPECT_EQ(std::string(e.what()).substr(0, std::strlen(c.expect)), c.expect) << e.what();
        }
    }
}

// The preference file as it may be found: damaged (the backup restores it), holding values the
// writer could not write back (those keys alone are dropped), or sound.
TEST(PreferenceFiles, DamageRestoresFromTheBackupAndOddValuesDropOnlyTheirKey) {
    const std::string good =
        R"({"version":1,"values":{"maxLevelInStoryReached":{"type":"int","value":7},)"
        R"("Gdpr_Accepted":{"type":"int","value":1},"priorToABTesting":{"type":"int","value":1}}})";
    // Builds a file that is sound apart from the entries passed in. Level 7 is always present, so
    // a case can show that dropping one key leaves its neighbour readable.
    auto with = [](const std::string& extra) {
        return R"({"version":1,"values":{"maxLevelInStoryReached":{"type":"int","value":7},)" +
               extra + "}}";
    };
    // The two out-of-range integers are chosen to expose silent truncation: 4294967297 is 2^32 +
    // 1, whose low 32 bits are 1, the same as the value in the backup. Reading -1 proves the key
    // was dropped, neither cut down nor filled in from the backup. Likewise 1e308 fits a double
    // but not a float, whose limit is about 3.4e38.
    struct Case {
        const char* label;
        std::optional<std::string> main, backup; // empty: no such file
        int level, gdpr;                         // read back; -1 for the default
        const char* gone;                        // a key that must not be there, or ""
        // mainKept means the main file was moved aside and its new path reported. It is false both
        // when there was no main file and when only single keys were dropped. restored means the
        // values came from the backup.
        bool mainKept, restored;
    } cases[] = {
        {"not JSON", "{not json", good, 7, 1, "", true, true},
        {"cut short", good.substr(0, good.size() / 2), good, 7, 1, "", true, true},
        {"a key twice",
         with(R"("Gdpr_Accepted":{"type":"int","value":1},)"
              R"("Gdpr_Accepted":{"type":"int","value":0})"),
         good, 7, 1, "", true, true},
        {"main missing", std::nullopt, good, 7, 1, "", false, true},
        {"float past the float range", with(R"("soundVolume":{"type":"float","value":1e308})"),
         good, 7, -1, "soundVolume", false, false},
        {"int past 32 bits", with(R"("Gdpr_Accepted":{"type":"int","value":4294967297})"), good, 7,
         -1, "Gdpr_Accepted", false, false},
        {"negative past 32 bits",
         with(R"("Gdpr_Accepted":{"type":"int","value":-9223372036854775808})"), good, 7, -1,
         "Gdpr_Accepted", false, false},
        {"string too long",
         with(R"("LastScene":{"type":"string","value":")" + std::string(5000, 'x') + "\"}"), good,
         7, -1, "LastScene", false, false},
        {"nested past the limit", std::string(200000, '[') + std::string(200000, ']'), good, 7, 1,
         "", true, true},
        {"damaged, no backup", "[]", std::nullopt, -1, -1, "", true, false},
        {"both damaged", "[]", "{", -1, -1, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gmtest::TempDir dir;
        const fs::path file = dir.path() / "prefs.json", bak = dir.path() / "prefs.json.bak";
        // A missing optional creates no file at all, which is a different case from a file that
        // exists and is damaged.
        if (c.main)
            std::ofstream(file) << *c.main;
        if (c.backup)
            std::ofstream(bak) << *c.backup;
        std::string logged;
        Log::SetSink(
            [](LogLevel, const char* line, void* u) { *static_cast<std::string*>(u) += line; },
            &logged);
        {
            // The inner block ends the store's life while the sink is still installed, so messages
            // up to its destruction are captured.
            PreferenceStore p(file);
            EXPECT_EQ(p.GetInt("maxLevelInStoryReached", -1), c.level);
            EXPECT_EQ(p.GetInt("Gdpr_Accepted", -1), c.gdpr);
            if (*c.gone) {
                EXPECT_FALSE(p.HasKey(c.gone));
            }
            EXPECT_EQ(!p.damagedCopy().empty(), c.mainKept);
            EXPECT_EQ(p.restoredFromBackup(), c.restored);
            // Losing a key or moving a file aside must be logged. A main file that is merely
            // missing is not held to that.
            if (*c.gone || c.mainKept) {
                EXPECT_FALSE(logged.empty()) << "said in the log";
            }
            ASSERT_TRUE(p.Save());
        }
        Log::SetSink(nullptr, nullptr);
        // What was written reads back as it was kept.
        PreferenceStore again(file);
        // The second store sees the result of the save, so a restored or trimmed set of values
        // must have become a sound main file that no longer counts as damaged.
        EXPECT_EQ(again.GetInt("maxLevelInStoryReached", -1), c.level);
        EXPECT_EQ(again.GetInt("Gdpr_Accepted", -1), c.gdpr);
        EXPECT_TRUE(again.damagedCopy().empty());
    }
}

TEST(PreferenceFiles, EachSaveKeepsThePreviousFileAsTheBackup) {
    gmtest::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    PreferenceStore p(file);
    p.SetInt("maxLevelInStoryReached", 3);
    ASSERT_TRUE(p.Save());
    p.SetInt("maxLevelInStoryReached", 4);
    ASSERT_TRUE(p.Save());
    // The second save moved the value 3 into the backup while the main file took 4. Once the main
    // file is damaged the store falls back to 3, so one save's worth of change is lost, not
    // everything.
    EXPECT_EQ(PreferenceStore(dir.path() / "prefs.json.bak").GetInt("maxLevelInStoryReached"), 3);
    std::ofstream(file) << "{";
    EXPECT_EQ(PreferenceStore(file).GetInt("maxLevelInStoryReached"), 3);
}

// Runs as a user who cannot read the main file and reports by return code. 2 means the backup's
// value 5 was not used or saving was not marked as blocked, 3 means Save succeeded although it had
// to refuse, and 0 is the wanted result.
int ReadUnreadablePrefs(const fs::path& dir) {
    PreferenceStore p(dir / "prefs.json");
    if (p.GetInt("maxLevelInStoryReached", -1) != 5 || p.saveBlocked().empty())
        return 2;
    p.SetInt("maxLevelInStoryReached", 9);
    return p.Save() ? 3 : 0;
}

TEST(PreferenceFiles, AFileUnreadableForPermissionIsLeftAloneAndNotWrittenOver) {
    gmtest::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    {
        PreferenceStore p(file);
        p.SetInt("maxLevelInStoryReached", 5);
        ASSERT_TRUE(p.Save());
        p.SetInt("maxLevelInStoryReached", 6);
        ASSERT_TRUE(p.Save()); // the backup holds 5
    }
    // The exact bytes are kept while the file can still be read, to be compared after the
    // unprivileged run.
    const std::string before = [&] {
        std::string t;
        Files::ReadAll(file, t);
        return t;
    }();
    // The folder is opened to everyone so that a write or rename there would succeed, leaving the
    // store's own refusal as what protects the file. The backup stays readable to others, and the
    // main file loses all its permissions last.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(dir.path() / "prefs.json.bak", fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(file, fs::perms::none);
    EXPECT_EQ(gmtest::RunUnprivileged(ReadUnreadablePrefs, dir.path()), 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::string after;
    ASSERT_TRUE(Files::ReadAll(file, after));
    EXPECT_EQ(after, before);
    int entries = 0;
    // Each comparison adds 0 or 1. The sum must be 0, because a file that cannot be read is not to
    // be treated as damaged and moved aside.
    for (auto& e : fs::directory_iterator(dir.path()))
        entries += e.path().filename().string().find("damaged") != std::string::npos;
    EXPECT_EQ(entries, 0);
}

// The app is killed (no clean exit, no explicit save) right after a setting changes.
TEST(PreferenceFiles, AKillRightAfterASettingsChangeKeepsTheChange) {
    gmtest::TempDir dir;
    // Both rounds share one folder, so they write different values, 0.5 and then 0.25. The second
    // round cannot pass on what the first left behind.
    for (bool pausedInstead : {false, true}) {
        SCOPED_TRACE(pausedInstead ? "app paused" : "frame ended");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // SIGKILL cannot be caught, so no destructor or exit handler runs in the child. Whatever
        // the parent finds was written by the frame or the pause itself.
        if (pid == 0) {
            EngineConfig cfg;
            cfg.dataDir = dir.path();
            cfg.headless = true;
            Engine e(cfg);
            e.prefs().SetFloat("musicVolume", pausedInstead ? 0.25f : 0.5f);
            if (pausedInstead)
                e.SetApplicationPaused(true);
            else
                e.Frame(1.0f / 60);
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Makes sure the child reached the kill and did not end earlier in some other way.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_FLOAT_EQ(PreferenceStore(dir.path() / "prefs.json").GetFloat("musicVolume", -1),
                        pausedInstead ? 0.25f : 0.5f);
    }
}

TEST(Files, MoveAsideNeverReplacesAKeptFile) {
    gmtest::TempDir dir;
    const fs::path f = dir.path() / "PlayerSavefile.dat";
    std::vector<fs::path> kept;
    // The same name is moved aside three times in quick succession, so the kept names must differ
    // even when the clock has not moved on.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Files::WriteAtomic(f, "copy " + std::to_string(i)));
        kept.push_back(Files::MoveAside(f, "damaged"));
        ASSERT_FALSE(kept.back().empty());
    }
    // Every other name of this second already taken, as after many moves in one second.
    const std::string base = kept[0].string();
    for (int i = 3; i < 1100; ++i)
        std::ofstream(base + "-" + std::to_string(i)) << "older " << i;
    ASSERT_TRUE(Files::WriteAtomic(f, "newest"));
    const fs::path last = Files::MoveAside(f, "damaged");
    std::string text;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Files::ReadAll(kept[static_cast<size_t>(i)], text));
        EXPECT_EQ(text, "copy " + std::to_string(i));
    }
    std::string at999;
    ASSERT_TRUE(Files::ReadAll(base + "-999", at999));
    EXPECT_EQ(at999, "older 999");
    // Either outcome is accepted: a free name was found and holds the newest text, or the returned
    // path is empty and the file stays where it was. Replacing an older copy is not accepted.
    if (!last.empty()) {
        ASSERT_TRUE(Files::ReadAll(last, text));
        EXPECT_EQ(text, "newest");
    } else {
        EXPECT_TRUE(fs::exists(f)) << "not moved, so still in place";
    }
    // A folder where the file should be (no hard link can be made to it) is moved too.
    fs::create_directory(dir.path() / "prefs.json");
    const fs::path folder = Files::MoveAside(dir.path() / "prefs.json", "damaged");
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json"));
}

TEST(Files, TemporariesOfKilledWritersAreRemovedAtStart) {
    gmtest::TempDir dir;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        _exit(0);
    // Until it is waited for, an exited child still holds its process id, and its files would look
    // as if their writer were alive.
    waitpid(pid, nullptr, 0); // a process id that is surely gone
    // The parent of the test process serves as a writer that is still running.
    const std::string gone = std::to_string(pid), alive = std::to_string(getppid());
    for (const std::string& name :
         {"prefs.json.tmp-" + gone, ".write-test-" + gone, "PlayerSavefile.dat.tmp-" + gone,
          "prefs.json.tmp-" + alive, std::string("notes.tmp-abc"), std::string("prefs.json")})
        std::ofstream(dir.path() / name) << R"({"version":1,"values":{}})";
    EngineConfig cfg;
    cfg.dataDir = dir.path();
    cfg.headless = true;
    { Engine e(cfg); }
    std::set<std::string> left;
    for (auto& e : fs::directory_iterator(dir.path()))
        left.insert(e.path().filename().string());
    // Only names ending in the id of the dead process go. The running writer's temporary, a suffix
    // that is not a number and the real preference file all stay.
    EXPECT_EQ(left,
              (std::set<std::string>{"prefs.json.tmp-" + alive, "notes.tmp-abc", "prefs.json"}));
}

} // namespace
