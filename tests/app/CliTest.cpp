// Runs the built game program as a player or a script would.
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// A status of -1 means there was no exit code: the pipe could not be opened, or the program ended
// by a signal.
struct ProcessResult {
    int status = -1;
    std::string out; // stdout and stderr
};

// The arguments go to the shell unquoted, so a path with a space in it would split into two.
ProcessResult Exec(const std::string& args) {
    std::string cmd = std::string(GM_BINARY_DIR) + "/gravemire " + args + " 2>&1";
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    // Reads to the end of the output before pclose, so the program cannot block on a full pipe.
    // The length is passed along because the buffer has no terminating null.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Skips the newlines at the end, then takes what follows the newline before. For "a\nb\n" the end
// is 2 and the newline is at 1, so one character from 2 gives "b". Text that is empty or all
// newlines gives "".
std::string LastLine(const std::string& s) {
    auto end = s.find_last_not_of('\n');
    if (end == std::string::npos)
        return "";
    auto start = s.rfind('\n', end);
    return s.substr(start == std::string::npos ? 0 : start + 1,
                    end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// A small lookup for flat JSON with no space after the colon. The 3 covers two quotes and the
// colon: in {"seed":5,"frames":180} the key is found at 1, the value starts at 1 + 4 + 3 = 8 and
// ends at the comma, giving "5". Quotes around a string value are kept, and a value with a comma
// in it would be cut short. A missing key gives "".
std::string Field(const std::string& json, const std::string& key) {
    auto k = json.find("\"" + key + "\":");
    if (k == std::string::npos)
        return "";
    auto v = k + key.size() + 3;
    auto e = json.find_first_of(",}", v);
    return json.substr(v, e - v);
}

TEST(Cli, BadFlagsExitWithStatusTwoAndOneLineNamingTheFlag) {
    // Each case pairs a command line with text its error must contain. This is usually the flag,
    // but where the value or a combination is at fault it is the part that helps the player. In
    // the last case the insets 400 and 300 add up to 700, more than the 640 pixels of width.
    struct Case {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"--seconds abc --headless", "--seconds"},
        {"--seconds -1 --headless", "--seconds"},
        {"--seconds", "--seconds"},
        {"--bogus", "--bogus"},
        {"--scene Nowhere --headless", "Nowhere"},
        {"--seed x", "--seed"},
        {"--size 10 --headless", "--size"},
        {"--mode arcade", "--mode"},
        {"--headless --mode story --level 36", "last story level (35)"},
        {"--headless --mode story --level 0", "--level"},
        {"--headless --level 3", "--mode story"},
        {"--headless --mode endless --level 3", "--mode story"},
        {"--headless --scene HudPreview --popup nothing", "\"nothing\""},
        {"--headless --popup pause", "HudPreview"},
        {"--headless --scene GameScene --popup pause", "HudPreview"},
        {"--headless --character dragon", "--character accepts human, zombie"},
        {"--headless --character", "--character"},
        {"--headless --seconds 1e-300", "--seconds"},
        {"--headless --seconds 0.01", "--seconds"},
        {"--headless --size 8192x8192", "--size"},
        {"--headless --size 3500x2048", "--size"},
        {"--headless --size 4097x64", "--size"},
        {"--headless --safe-area 10,0,10", "--safe-area"},
        {"--headless --safe-area 10,0,10,0,5", "--safe-area"},
        {"--headless --safe-area -4,0,0,0", "--safe-area"},
        {"--headless --safe-area a,b,c,d", "--safe-area"},
        {"--headless --safe-area 5000,0,0,0", "--safe-area"},
        {"--headless --safe-area", "--safe-area"},
        {"--headless --size 640x360 --safe-area 400,0,300,0", "leaves nothing"},
    };
    for (auto& c : cases) {
        ProcessResult r = Exec(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
        // Exactly one newline: a usage text or a second message after the error would fail here.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST(Cli, AssetsFolderThatCannotBeLookedAtIsAClearErrorNotAnAbort) {
    gmtest::TempDir dir;
    const std::filesystem::path loop = dir.path() / "loop";
    // The link points at itself, so following it fails with an error instead of a plain "not
    // found".
    std::filesystem::create_directory_symlink(loop, loop);
    // The first path is a single name of 300 characters, over the 255 that common file systems
    // allow, so looking it up is an error too.
    for (const std::string& assets : {std::string(300, 'a'), loop.string()}) {
        ProcessResult r = Exec("--headless --seconds 1 --data-dir " + dir.path().string() +
                               " --assets " + assets);
        // A folder that cannot be used exits with 1, while a bad flag exits with 2; scripts can
        // tell them apart.
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("assets folder"), std::string::npos) << r.out;
    }
}

// The three runs share one data folder, so the equal hashes also show that nothing an earlier run
// leaves there changes the outcome.
TEST(Cli, HeadlessRunPrintsSummaryAndSameSeedGivesSameHash) {
    gmtest::TempDir dir;
    std::string base =
        "--headless --scene TestingScene --seconds 3 --data-dir " + dir.path().string();
    ProcessResult a = Exec(base + " --seed 5");
    ProcessResult b = Exec(base + " --seed 5");
    ProcessResult c = Exec(base + " --seed 6");
    ASSERT_EQ(a.status, 0) << a.out;
    std::string la = LastLine(a.out), lb = LastLine(b.out), lc = LastLine(c.out);
    for (const char* key :
         {"scene", "seed", "frames", "game_seconds", "wall_seconds", "sim_speed", "state_hash"})
        EXPECT_FALSE(Field(la, key).empty()) << key << " missing in " << la;
    // Three seconds at 60 frames each make 180, however fast the machine ran them.
    EXPECT_EQ(Field(la, "frames"), "180");
    // The hash is compared and not the whole line, because the line also carries wall-clock
    // figures that differ between runs.
    EXPECT_EQ(Field(la, "state_hash"), Field(lb, "state_hash"));
    // Guards against a seed that is accepted but never reaches the game.
    EXPECT_NE(Field(la, "state_hash"), Field(lc, "state_hash"));
}

TEST(Cli, UnwritableDataFolderIsAClearErrorAtStart) {
    gmtest::TempDir dir;
    // A regular file stands where a parent folder is needed. Creating "sub" under it fails even
    // for root, which permission bits would not ensure.
    std::filesystem::path file = dir.path() / "not-a-folder";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    ProcessResult r = Exec("--headless --seconds 1 --data-dir " + (file / "sub").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("data folder"), std::string::npos) << r.out;
}

TEST(Cli, OpensAWindowUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    // A wide phone's size too: the window opens at it and the scene makes its glyphs for it
    // before the first frame (not for a default size, then again once the window reports).
    for (const char* size : {"1280x720", "2400x1080"}) {
        gmtest::TempDir dir;
        // The software GL driver's JIT code leaks and cannot be named in a suppression; the
        // headless runs above keep leak checking on for our own code.
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " +
                          std::string(size) + "x24' " + std::string(GM_BINARY_DIR) +
                          "/gravemire --seconds 1 --size " + size + " --data-dir " +
                          dir.path().string() + " 2>&1";
        // Exec puts the program at the start of its command, but here the environment setting and
        // xvfb-run come before it, so the pipe is read by hand in the same way.
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        int st = pclose(p);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
        // Checked besides the exit status, because a run that fell back to headless could also end
        // with 0.
        EXPECT_EQ(out.find("no display"), std::string::npos) << "fell back to headless: " << out;
        EXPECT_NE(out.find(std::string("made for ") + size), std::string::npos) << out;
        // At the wide size the default must not appear at all; at 1280x720 the same search would
        // find the line just required above.
        if (std::string(size) != "1280x720") {
            EXPECT_EQ(out.find("made for 1280x720"), std::string::npos) << out;
        }
        EXPECT_NE(out.find(" late; work per frame: median "), std::string::npos) << out;
        // The virtual display has no GPU: both savings for CPU drawing are on.
        EXPECT_NE(out.find("Drawn on the CPU"), std::string::npos) << out;
    }
}

} // namespace
