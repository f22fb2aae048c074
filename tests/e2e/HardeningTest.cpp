// Bad files met by the game program and the save tool: each is refused with one clear line (or
// read past safely), never a crash, a hang or lost progress.
#include "game/save/nrbf/Codec.h"
#include "game/save/nrbf/Repair.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The default status also stands when the shell cannot be started at all, so that case never
// matches an expected 0 or 1.
struct Result {
    int status = -1; // -1: killed by a signal (a crash, or the time limit of a hang)
    std::string out;
};

// Runs cmd through the shell with a limit of 60 seconds and folds stderr into the text, so a
// refusal line is found whichever stream it went to.
Result Shell(const std::string& cmd) {
    Result r;
    FILE* p = popen(("timeout -s KILL 60 " + cmd + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    // Reading goes on to the end of the output before pclose: a child that fills the pipe while
    // nobody reads would block there, and the wait for its exit would not return.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int st = pclose(p);
    // 137 is 128 + 9, the exit status that stands for SIGKILL, so a run stopped by the time limit
    // becomes -1, while an ordinary exit with 1 stays 1.
    r.status = WIFEXITED(st) && WEXITSTATUS(st) != 137 ? WEXITSTATUS(st) : -1;
    return r;
}

// A run that gets past loading ends by itself after one second, so the cases that expect status 0
// do not depend on the time limit to stop them.
std::string Game(const std::string& args) {
    return std::string(GM_BINARY_DIR) + "/gravemire --headless --seconds 1 " + args;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is flushed and closed at the end of the statement, so the whole text is on
// disk before a program is started on it.
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// The assertion keeps a case from running on an unspoiled file when the wording of the asset
// changes. It returns from this helper only: the test is marked as failed, but its caller goes on.
void ReplaceFirst(const fs::path& p, const std::string& from, const std::string& to) {
    std::string s = Read(p);
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    Write(p, s.replace(at, from.size(), to));
}

// A copy of the source assets that one case may spoil.
struct Assets {
    gmtest::TempDir dir;
    fs::path root() const { return dir.path() / "assets"; }
    // Members are built before the constructor body, so dir exists when root() is called here.
    // Each case makes its own copy, so what one case spoils is not seen by the next.
    Assets() { fs::copy(GM_SOURCE_ASSETS, root(), fs::copy_options::recursive); }
};

// Each case spoils one file, starts the given scene on the copy and checks both the exit status
// and the text. Status 1 means the program gave up; 0 means it reported the file and still played.
TEST(BadDataFiles, AreRefusedBeforeTheFirstFrameNamingFileAndKey) {
    struct Case {
        const char* scene;
        const char* file;
        // Gets the full path of the file inside the copied assets, not the relative name given
        // above.
        std::function<void(const fs::path&)> spoil;
        int status;
        const char* mentions;
    } cases[] = {
        {"GameScene", "skeletons/zombie_basic.json", [](auto& p) { Write(p, "[]"); }, 1,
         "zombie_basic.json"},
        {"ZombieYard", "skeletons/zombie_basic.json", [](auto& p) { Write(p, "[]"); }, 1,
         "zombie_basic.json"},
        {"GameScene", "skeletons/zombie_fast.json", [](auto& p) { Write(p, "{\"version\":1}"); }, 1,
         "zombie_fast.json"},
        {"GameScene", "data/enemies.json",
         [](auto& p) { ReplaceFirst(p, "\"version\": 1,", "\"version\": 1, \"version\": 1,"); }, 1,
         "enemies.json: version: key given twice"},
        {"GameScene", "data/enemies.json",
         [](auto& p) {
             // This is still well-formed JSON: a plain parse would keep the later value, 500 in
             // place of 5, without a word.
             ReplaceFirst(p, "\"DiamondsToDropEnemyUltra\": 5,",
                          "\"DiamondsToDropEnemyUltra\": 5, \"DiamondsToDropEnemyUltra\": 500,");
         },
         1, "DiamondsToDropEnemyUltra: key given twice"},
        {"GameScene", "data/weapons.json",
         [](auto& p) {
             // An empty list is valid JSON too, so this case tests a rule about the value and not
             // about the syntax.
             ReplaceFirst(p, "\"EnemyLayerMask\": [\"Default\", \"Enemies\"]",
                          "\"EnemyLayerMask\": []");
         },
         1, "EnemyLayerMask"},
        // The built-in controls stay; the file is named with the missing key.
        {"GameScene", "data/controls.json", [](auto& p) { Write(p, "{\"version\": 1}"); }, 0,
         "controls.json: actions"},
    };
    for (const Case& c : cases) {
        Assets a;
        gmtest::TempDir data;
        c.spoil(a.root() / c.file);
        Result r = Shell(Game(std::string("--scene ") + c.scene + " --assets " + a.root().string() +
                              " --data-dir " + data.path().string()));
        EXPECT_EQ(r.status, c.status) << c.file << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.file << "\n" << r.out;
    }
}

// A FIFO, a link to an endless device, a huge sparse file: each is refused at once.
enum class Special { Fifo, DevZero, Huge };

// The old entry goes first because mkfifo and create_symlink fail on a name that exists. Removing
// a name that is not there is no error, so this also works in an empty data folder.
void MakeSpecial(const fs::path& p, Special kind) {
    fs::remove(p);
    switch (kind) {
    case Special::Fifo:
        // Opening a FIFO for reading blocks until a writer comes, and none does here, so the
        // file's kind has to be checked before a blocking open.
        ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
        break;
    case Special::DevZero:
        // The device never reports an end of file, so a reader that loops until the end would grow
        // its buffer without limit.
        fs::create_symlink("/dev/zero", p);
        break;
    case Special::Huge:
        std::ofstream(p).close();
        // 200u << 20 is 209,715,200 bytes. The resize needs an existing file, hence the empty one
        // created just before, and it sets the length without writing that much data.
        fs::resize_file(p, 200u << 20);
        break;
    }
}

// Spoiled tool input and assets end in status 1, except the controls asset. That one and the files
// of the data folder are reported, and the game still ends with status 0.
TEST(SpecialFiles, AreRefusedWithoutHangingOrReadingWithoutEnd) {
    const std::string tool = std::string(GM_BINARY_DIR) + "/gravemire-save";
    struct Case {
        const char* where; // "assets", "data" (the data folder) or "tool"
        // For "tool" this is the subcommand to run, not a file name; the special file is then
        // always called "in".
        const char* file;
        Special kind;
        int status;
        const char* mentions;
    } cases[] = {
        {"assets", "data/spawner.json", Special::Fifo, 1, "not a regular file"},
        {"assets", "data/player.json", Special::DevZero, 1, "not a regular file"},
        {"assets", "skeletons/player.json", Special::Huge, 1, "bytes, more than"},
        {"assets", "data/controls.json", Special::DevZero, 0, "not a regular file"},
        {"data", "prefs.json", Special::DevZero, 0, "not a regular file"},
        {"data", "prefs.json", Special::Fifo, 0, "not a regular file"},
        {"data", "prefs.json", Special::Huge, 0, "bytes, more than"},
        {"data", "controls.json", Special::DevZero, 0, "not a regular file"},
        {"data", "controls.json", Special::Fifo, 0, "not a regular file"},
        {"data", "PlayerSavefile.dat", Special::Fifo, 0, "not a regular file"},
        {"data", "PlayerSavefile.dat", Special::DevZero, 0, "not a regular file"},
        {"tool", "check", Special::Fifo, 1, "not a regular file"},
        {"tool", "import", Special::Fifo, 1, "not a regular file"},
        {"tool", "check", Special::DevZero, 1, "not a regular file"},
        {"tool", "import", Special::Huge, 1, "larger than"},
    };
    for (const Case& c : cases) {
        Assets a;
        gmtest::TempDir data;
        Result r;
        const std::string where = std::string(c.where) + " " + c.file;
        if (std::string(c.where) == "tool") {
            const fs::path in = data.path() / "in";
            MakeSpecial(in, c.kind);
            const std::string cmd = c.file;
            // Only import is given an output path; check takes just the input.
            r = Shell(tool + " " + cmd + " " + in.string() +
                      (cmd == "import" ? " " + (data.path() / "out.dat").string() : ""));
            // A refused import must not leave an output file behind, not even an empty one.
            EXPECT_FALSE(fs::exists(data.path() / "out.dat")) << where;
        } else {
            // Under the assets this replaces a copied file; in the fresh data folder it creates
            // the name for the first time.
            const fs::path target =
                (std::string(c.where) == "assets" ? a.root() : data.path()) / c.file;
            MakeSpecial(target, c.kind);
            r = Shell(Game("--scene GameScene --assets " + a.root().string() + " --data-dir " +
                           data.path().string()));
        }
        EXPECT_EQ(r.status, c.status) << where << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << where << "\n" << r.out;
    }
}

// A record at the top of every counter: a run played on it keeps each at its limit instead of
// wrapping to a negative number.
TEST(SaveValues, CountersAtTheirLimitsStayThereThroughARun) {
    gmtest::TempDir data;
    nrbf::PlayerData r;
    r.experience = nrbf::MAX_EXPERIENCE;
    // One more death added to INT32_MAX without a limit would wrap to -2147483648, which the
    // comparison after the run would catch. Experience has its own limit and is set apart.
    r.brains = r.diamonds = r.totalKills = r.oneRunKillRecord = r.deaths = INT32_MAX;
    r.sprayKills = r.bigZombieKills = r.boxPickups = r.nearDeathKills = INT32_MAX;
    const std::vector<std::uint8_t> bytes = nrbf::Encode(r);
    Write(data.path() / "PlayerSavefile.dat", std::string(bytes.begin(), bytes.end()));
    Result run = Shell(std::string(GM_BINARY_DIR) +
                       "/gravemire --headless --scene GameScene --autoplay --seconds 900 "
                       "--data-dir " +
                       data.path().string());
    ASSERT_EQ(run.status, 0) << run.out;
    // Without a death the counter of deaths would never be pushed past its limit, and the checks
    // below would pass without having tested that.
    ASSERT_NE(run.out.find("\"result\":\"died\""), std::string::npos) << "the run ended";
    const std::string saved = Read(data.path() / "PlayerSavefile.dat");
    const nrbf::DecodeResult d =
        nrbf::Decode(std::vector<std::uint8_t>(saved.begin(), saved.end()));
    ASSERT_TRUE(d) << d.error.ToString();
    const nrbf::PlayerData& after = *d.record;
    EXPECT_TRUE(nrbf::OutOfPlay(after).empty());
    for (std::int32_t v : {after.brains, after.diamonds, after.totalKills, after.deaths})
        EXPECT_EQ(v, INT32_MAX);
    // Experience is only checked for its sign, which is enough to catch a wrap to a negative
    // number; its exact value is not compared.
    EXPECT_GT(after.experience, 0);
}

} // namespace
