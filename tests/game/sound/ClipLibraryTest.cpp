/*
 * Checks the clip library against the game's real sound and music files and against small broken
 * ones written to a temporary folder. Tests that only need the finished clips share one library
 * through Shipped(), since rendering is slow; tests about loading, caching or errors make their
 * own. The shipped clips are measured for level, loop seam and length, then compared with a
 * library loaded without samples. The last test hands clips to sound controllers, once by a direct
 * call and once through a component that waits for the library.
 */
#include "game/sound/ClipLibrary.h"
#include "engine/Data.h"
#include "engine/Error.h"
#include "game/sound/SoundClips.h"
#include "game/sound/SoundController.h"
#include "tests/game/sound/SoundRig.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

using game::ClipLibrary;

namespace {

std::filesystem::path Asset(const char* name) {
    return std::filesystem::path(GM_SOURCE_ASSETS) / "data" / name;
}

// The game's own files, rendered once for every test of this program.
ClipLibrary& Shipped() {
    // Built on the first call and kept until the program ends. The loaded() check stops a second
    // load. As the tests share it, songs rendered by one test are still there for the next, so no
    // test may expect it to be unfinished.
    static ClipLibrary lib;
    if (!lib.loaded())
        lib.Load(Asset("sounds.json"), Asset("music.json"));
    return lib;
}

// The defaults describe silence: a clip of zeros leaves peak and rms at 0 and finite true.
struct Level {
    double peak = 0, rms = 0;
    bool finite = true;
};
// Runs over all channels of all frames. For the samples 0.6 and -0.8 the peak is 0.8 and the rms
// is sqrt((0.36 + 0.64) / 2), about 0.71. The clip must not be null.
Level Measure(const engine::ClipRef& c) {
    Level l;
    double sum = 0;
    for (uint32_t i = 0; i < c->frames(); ++i)
        for (int ch = 0; ch < c->channels(); ++ch) {
            double s = c->SampleAt(i, ch);
            // Needs its own flag, because std::max(peak, NaN) gives back the old peak and a broken
            // sample would not show there.
            l.finite = l.finite && std::isfinite(s);
            l.peak = std::max(l.peak, std::fabs(s));
            sum += s * s;
        }
    // The cast comes first so that frames times channels is worked out as a double and cannot
    // wrap. A clip with no frames gives 0 / 0, a NaN, which fails the rms check below.
    l.rms = std::sqrt(sum / (double(c->frames()) * c->channels()));
    return l;
}

TEST(ShippedSounds, EveryNameTheGameUsesIsThereAudibleAndUnclipped) {
    ClipLibrary& lib = Shipped();
    const char* names[] = {
        // a shot for each weapon, and the blasts
        "ShotgunFire", "PistolFire", "DoublePistolFire", "UziFire", "WaterFire",
        "DesintegratorFire", "SprayFire", "RifleFire", "SniperFire", "RocketLauncherFire",
        "GrenadeFire", "SpecialWeaponFire", "RocketExplosion", "GrenadeExplosion", "ReloadSound",
        // zombies, pickups, stingers, UI
        "ZombieAttack", "BrainPickup", "DiamondPickup", "HealthPickup", "WeaponCasePickup",
        "CaseLanding", "roundEnd", "LastSigh", "UIClick", "UIBack", "UIConfirm", "Purchase",
        "AirstrikeStormSound", "AirstrikeRainSound",
        // the music
        "DefaultMusic", "quietTimeClip", "bossFightMusic", "GameOverMusic", "mainTheme"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        engine::ClipRef c = lib.Get(n);
        // Measure dereferences the clip, so a missing name has to end the test here.
        ASSERT_NE(c, nullptr);
        Level l = Measure(c);
        EXPECT_TRUE(l.finite);
        EXPECT_GT(l.peak, 0.3);
        EXPECT_LT(l.peak, 0.99) << "headroom, no clipping";
        // Peak alone would accept a clip that is silent but for one spike; the rms limit asks for
        // sound over the clip's length.
        EXPECT_GT(l.rms, 0.02);
    }
    struct Group {
        const char* name;
        size_t atLeast;
    };
    const Group groups[] = {{"StarHorde", 3}, {"ZombieGroan", 3},       {"GotHitSound", 2},
                            {"DieSound", 2},  {"casingPistolSound", 3}, {"casingShotgunSound", 3}};
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        std::vector<engine::ClipRef> clips = lib.GetGroup(g.name);
        EXPECT_GE(clips.size(), g.atLeast);
        // Compares with the first clip, so one clip listed several times does not pass as a group
        // of variants.
        for (size_t i = 1; i < clips.size(); ++i)
            EXPECT_NE(clips[i]->name(), clips[0]->name());
    }
    // Unknown names are an ordinary result, null or an empty list, and not an exception.
    EXPECT_EQ(lib.Get("NoSuchSound"), nullptr);
    EXPECT_TRUE(lib.GetGroup("NoSuchGroup").empty());
}

TEST(ShippedSounds, EachMusicIsASeamlessLoopOfAtLeastThirtySeconds) {
    ClipLibrary& lib = Shipped();
    for (const std::string& n : lib.MusicNames()) {
        SCOPED_TRACE(n);
        engine::ClipRef c = lib.Get(n);
        ASSERT_NE(c, nullptr);
        EXPECT_GE(c->length(), 30.0);
        EXPECT_EQ(c->channels(), 2);
        // The jump from the last frame to the first is no bigger than the loop's own steps.
        double biggest = 0;
        for (uint32_t i = 1; i < c->frames(); ++i)
            biggest =
                std::max(biggest, double(std::fabs(c->SampleAt(i, 0) - c->SampleAt(i - 1, 0))));
        // The seam has two limits. The relative one fits the song's own steepest step on the left
        // channel; the fixed 0.1 still catches a jump when the song itself contains a bigger one.
        const double seam = std::fabs(c->SampleAt(0, 0) - c->SampleAt(c->frames() - 1, 0));
        EXPECT_LE(seam, biggest);
        EXPECT_LT(seam, 0.1);
    }
    // Without this count an empty name list would pass, since the loop above would check nothing.
    EXPECT_EQ(lib.MusicNames().size(), 5u);
    lib.WaitAll();
    EXPECT_TRUE(lib.ready());
}

TEST(ClipLibraryLoad, WithoutSamplesEveryClipIsThereAtOnceWithTheRenderedLength) {
    ClipLibrary& lib = Shipped();
    ClipLibrary quiet;
    ClipLibrary::LoadOptions o;
    // With samples off no worker is started, and the library is ready as soon as Load returns.
    o.samples = false;
    quiet.Load(Asset("sounds.json"), Asset("music.json"), o);
    EXPECT_EQ(quiet.workers(), 0u);
    EXPECT_TRUE(quiet.ready());
    std::vector<std::string> names = lib.SoundNames();
    for (const std::string& m : lib.MusicNames())
        names.push_back(m);
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        // The silent clip is fetched right after Load with no wait in between, while the rendered
        // one comes through Get, which delivers a finished clip.
        engine::ClipRef real = lib.Get(n), silent = quiet.TryGet(n);
        ASSERT_NE(silent, nullptr);
        // Length, channels and rate must agree, so that code timed by a clip's length behaves the
        // same with silent clips.
        EXPECT_EQ(silent->frames(), real->frames());
        EXPECT_EQ(silent->channels(), real->channels());
        EXPECT_EQ(silent->sampleRate(), real->sampleRate());
        EXPECT_FALSE(silent->hasSamples());
        EXPECT_EQ(real->format(), engine::SampleFormat::Int16);
    }
}

TEST(ClipLibraryLoad, SongsRenderWhenAskedForAndComeBackFromTheCache) {
    gmtest::TempDir dir;
    ClipLibrary::LoadOptions o;
    o.threads = 1;
    // A fresh temporary folder means the first load finds no cached song and must render.
    o.musicCache = dir.path() / "music";
    // Declared outside the blocks because it is compared after the library that made it is gone,
    // so a clip has to outlive its library.
    engine::ClipRef first;
    {
        ClipLibrary lib;
        lib.Load(Asset("sounds.json"), Asset("music.json"), o);
        EXPECT_EQ(lib.workers(), 1u);
        first = lib.Get("quietTimeClip");
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(lib.ready()) << "songs nobody asked for are not rendered";
        // The file must already exist when Get returns, and only for the song that was asked for.
        EXPECT_TRUE(std::filesystem::exists(o.musicCache / "quietTimeClip.pcm"));
        EXPECT_FALSE(std::filesystem::exists(o.musicCache / "DefaultMusic.pcm"));
        EXPECT_EQ(lib.songsFromCache(), 0);
    }
    {
        ClipLibrary lib;
        lib.Load(Asset("sounds.json"), Asset("music.json"), o);
        engine::ClipRef again = lib.Get("quietTimeClip");
        EXPECT_EQ(lib.songsFromCache(), 1);
        // The lengths have to match before memcmp runs, or it could read past the shorter clip. It
        // compares frames times 2 channels times 2 bytes, so 1,440,000 frames are 5,760,000 bytes.
        ASSERT_EQ(again->frames(), first->frames());
        EXPECT_EQ(std::memcmp(again->int16Data(), first->int16Data(),
                              first->frames() * 2 * sizeof(int16_t)),
                  0);
    }
    // A cache file that does not match (another recipe, cut short) is rendered over.
    for (bool truncate : {false, true}) {
        SCOPED_TRACE(truncate ? "truncated" : "other recipe");
        const auto file = o.musicCache / "quietTimeClip.pcm";
        std::string bytes;
        {
            // The inner blocks close the streams. The output in particular must be flushed to disk
            // before the library below opens the same file.
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Halving leaves the first bytes as they were, so the length gives the file away. The XOR
        // value is not zero, so byte 8 is sure to change while the size stays the same.
        if (truncate)
            bytes.resize(bytes.size() / 2);
        else
            bytes[8] ^= 0x5a; // the key
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        ClipLibrary lib;
        lib.Load(Asset("sounds.json"), Asset("music.json"), o);
        engine::ClipRef c = lib.Get("quietTimeClip");
        // Zero hits shows that the damaged file was rejected; the frame count below shows that a
        // full song was rendered in its place.
        EXPECT_EQ(lib.songsFromCache(), 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->frames(), first->frames());
    }
}

TEST(ClipLibraryLoad, BadFilesNameTheFileAndTheKey) {
    gmtest::TempDir dir;
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // when the path is returned. Writing the same name again replaces the earlier text.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir.path() / name) << text;
        return dir.path() / name;
    };
    const std::string tone = R"({"layers": [{"type": "tone", "frequency": 440, "duration": 0.1}]})";
    const auto music = write("music.json", R"({"version": 1, "instruments": {}, "songs": {}})");
    struct Case {
        std::string sounds;
        const char* message;
    };
    // The message is the start of the expected text and not all of it: the last case accepts
    // whatever follows "version".
    const Case cases[] = {
        {R"({"version": 1, "sounds": {}, "extra": 1})", "sounds.json: extra: unknown key"},
        {R"({"version": 1, "sounds": {"a": )" + tone + R"(}, "groups": {"g": ["a", "b"]}})",
         "sounds.json: groups.g[1]: \"b\" is not one of the sounds"},
        {R"({"version": 1, "sounds": {}, "groups": {"g": []}})",
         "sounds.json: groups.g: expected at least one sound name"},
        {R"({"version": 1, "sounds": {"a": {"layers": [{"type": "tone", "frequency": -5}]}}})",
         "sounds.json: sounds.a.layers[0].frequency: expected a number in [1, 20000]"},
        {R"({"version": 2, "sounds": {}})", "sounds.json: version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sounds);
        ClipLibrary lib;
        try {
            lib.Load(write("sounds.json", c.sounds), music);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // rfind with position 0 can match only at index 0, which makes this a "starts with"
            // test.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        // A failed load leaves nothing behind. In the second case sound "a" is valid and only the
        // group is wrong, yet Get("a") still gives null.
        EXPECT_FALSE(lib.loaded());
        EXPECT_EQ(lib.Get("a"), nullptr);
    }
    // A song may not take a sound's name.
    ClipLibrary lib;
    // The song is otherwise complete, 1 bar of 1 beat of 1 step filled by "A4", so the shared name
    // "s" is what remains to be refused.
    EXPECT_THROW(lib.Load(write("sounds.json", R"({"version": 1, "sounds": {"s": )" + tone + "}}"),
                          write("music.json", R"({"version": 1, "instruments": {"b": {"sound": )" +
                                                  tone + R"(}}, "songs": {"s": {"tempo": 120,
                          "bars": 1, "tracks": [{"instrument": "b", "patterns": {"A": "A4"},
                          "sequence": ["A"]}], "stepsPerBeat": 1, "beatsPerBar": 1}}})")),
                 engine::DataError);
}

TEST(ClipLibraryLoad, ControllersAreDressedAtOnceOrWithoutWaiting) {
    ClipLibrary& lib = Shipped();
    soundtest::SoundRig blocking;
    // The rig brings clips of its own. Emptying these two fields first shows that Dress fills them
    // and does not just keep what was there.
    blocking.sc->StarHorde.clear();
    blocking.sc->DefaultMusic = nullptr;
    lib.Dress(*blocking.sc);
    EXPECT_EQ(blocking.sc->StarHorde.size(), 3u);
    EXPECT_EQ(blocking.sc->DefaultMusic, lib.Get("DefaultMusic"));
    EXPECT_EQ(blocking.sc->roundEnd, lib.Get("roundEnd"));
    EXPECT_EQ(blocking.sc->GameOverMusic, lib.Get("GameOverMusic"));

    gmtest::Harness h;
    h->BeginBuild();
    engine::GameObject* go = h->CreateObject("Sound");
    auto* sc = go->AddComponent<game::SoundController>();
    auto* clips = go->AddComponent<game::SoundClips>();
    // The component keeps a plain pointer, so the library must live longer than the harness; the
    // shared one does.
    clips->library = &lib;
    h->EndBuild();
    EXPECT_EQ(sc->bossFightMusic, nullptr) << "nothing waits while the scene is built";
    lib.WaitAll();
    // Finished clips are not enough: the component hands them over during a frame.
    h.Frame();
    EXPECT_EQ(sc->bossFightMusic, lib.Get("bossFightMusic"));
    EXPECT_EQ(sc->quietTimeClip, lib.Get("quietTimeClip"));
    EXPECT_EQ(sc->LastSigh, lib.Get("LastSigh"));
    EXPECT_EQ(sc->StarHorde.size(), 3u);
    // It switches itself off once the controller has its clips.
    EXPECT_FALSE(clips->enabled());

    // With no library loaded it keeps waiting, and changes nothing.
    ClipLibrary empty;
    // Declared after the empty library and so destroyed before it, which keeps the component's
    // pointer valid to the end.
    gmtest::Harness h2;
    auto* sc2 = h2->CreateObject("Sound")->AddComponent<game::SoundController>();
    auto* clips2 = sc2->gameObject()->AddComponent<game::SoundClips>();
    clips2->library = &empty;
    h2.Frames(3);
    EXPECT_TRUE(clips2->enabled());
    EXPECT_EQ(sc2->DefaultMusic, nullptr);
}

} // namespace
