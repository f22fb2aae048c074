// Recorded runs: a windowed run driven by SDL events replays to the same state headless, a
// damaged file is refused with one line, and a changed data value is caught at the checkpoint
// where the run first differs.
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplaySession.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunProcess.h"
#include "tests/support/Harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;
using app::replay::Checkpoint;
using app::replay::Frame;
using app::replay::Reader;
using engine::InputEvent;
using engine::InputEventType;

// Tests recording and replay from inside, through ReplaySession and Reader, and from outside, by
// running the program with e2e::Gravemire and reading its status, output and summary. The first
// test pushes made-up SDL events into a real SdlPlatform, records the run, then compares the file
// with what the window delivered and with a headless replay. The refusal test patches the bytes of
// a recording from this folder. The last two tests record their own runs, one pair with differing
// assets and one driven by an input script. Each test writes into its own temporary folder.
const fs::path kCorpus = fs::path(GM_SOURCE_ASSETS).parent_path() / "tests" / "replays";

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Sixteen digits with leading zeros, the form the run summary uses for state_hash: 255 becomes
// 00000000000000ff.
std::string Hex(uint64_t v) {
    char s[24];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

// Reads the recording through to its end, asking after each frame whether a checkpoint belongs
// there; a null answer means none. The reader is used up afterwards.
std::vector<Checkpoint> Checkpoints(Reader& r) {
    std::vector<Checkpoint> out;
    Frame f;
    while (r.Next(f))
        if (const Checkpoint* c = r.CheckpointHere())
            out.push_back(*c);
    return out;
}

// ------------------------------------------------------------------ windowed round trip

void PushKey(SDL_Scancode sc, bool down) {
    // The braces zero every field the test does not set. The event can live on the stack because
    // SDL_PushEvent copies it into SDL's queue, where it waits for the next PollEvents.
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.scancode = sc;
    SDL_PushEvent(&ev);
}
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    // Motion and button events keep their coordinates in different members of the SDL_Event union,
    // so the type decides which one is filled.
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x;
        ev.motion.y = y;
    } else {
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
    }
    SDL_PushEvent(&ev);
}
void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    // SDL gives touch positions as fractions of the window from 0 to 1, not in pixels as for the
    // mouse.
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    SDL_PushEvent(&ev);
}
void PushPad(Uint8 button, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    ev.cbutton.button = button;
    SDL_PushEvent(&ev);
}
void PushAxis(Uint8 axis, Sint16 value) {
    SDL_Event ev{};
    ev.type = SDL_CONTROLLERAXISMOTION;
    ev.caxis.axis = axis;
    // Stick axes run from -32768 to 32767, so the 30000 used below is about 92 percent of full
    // travel.
    ev.caxis.value = value;
    SDL_PushEvent(&ev);
}
void PushText(const char* t) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; the last byte stays zero from the
    // initialisation, so the text is always terminated.
    std::strncpy(ev.text.text, t, sizeof ev.text.text - 1);
    SDL_PushEvent(&ev);
}
void PushWindow(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    SDL_PushEvent(&ev);
}

TEST(Replay, WindowedRunWithEveryKindOfInputReplaysHeadlessToTheSameState) {
    // Set before the window is opened, because SDL picks its drivers when it initialises. The
    // dummy drivers need neither a screen nor a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    gmtest::TempDir dir;
    const fs::path file = dir.path() / "window.gmr";
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);

    platform::SdlPlatform window;
    ASSERT_TRUE(window.Open("replay test")) << window.error();
    // The test keeps its own copy of every frame's input and delta, to compare with the file
    // later.
    std::vector<std::vector<InputEvent>> delivered;
    std::vector<float> deltas;
    // Declared outside the block because the engine is gone by the time the replay's results are
    // compared.
    uint64_t stateHash = 0;
    double gameSeconds = 0;
    {
        engine::EngineConfig cfg;
        cfg.dataDir = data;
        cfg.assetsDir = GM_SOURCE_ASSETS;
        cfg.seed = 9;
        cfg.headless = false;
        cfg.repeatable = true;
        engine::Engine e(cfg);
        scenes::InstallModules(e, std::make_unique<platform::SdlText>());
        scenes::RegisterAll(e);
        scenes::Launch() = {false, "endless", -1, ""};
        app::Options o;
        o.seed = 9;
        o.mode = "endless";
        o.record = file.string();
        app::ReplaySession session;
        std::string err;
        // The session is started before the scene loads, and with the same seed that the engine
        // was configured with.
        ASSERT_TRUE(session.BeforeSceneLoad(e, o, "GameScene", true, &err)) << err;
        ASSERT_TRUE(e.LoadSceneNow("GameScene"));

        // Uneven deltas make the run depend on the recorded times: a replay that assumed a fixed
        // step would end in another state. Frame 1 takes steps[1], frame 5 wraps to steps[0].
        const float steps[] = {1.0f / 60, 1.0f / 58, 1.0f / 75, 1.0f / 30, 1.0f / 61};
        bool pausedByEscape = false;
        // Counts from 1, so the last value is also the number of frames expected in the file.
        for (int f = 1; f <= 420; ++f) {
            switch (f) {
            case 30:
                PushKey(SDL_SCANCODE_RIGHT, true);
                PushMouse(SDL_MOUSEMOTION, 640, 300);
                break;
            case 60:
                PushKey(SDL_SCANCODE_RIGHT, false);
                // Mouse button and finger go down in the same frame, so two pointers are active at
                // once until frame 64.
                PushMouse(SDL_MOUSEBUTTONDOWN, 641, 301);
                PushFinger(SDL_FINGERDOWN, 3, 0.25f, 0.5f);
                break;
            case 62:
                PushMouse(SDL_MOUSEMOTION, 700, 320);
                PushFinger(SDL_FINGERMOTION, 3, 0.3125f, 0.55f);
                PushPad(SDL_CONTROLLER_BUTTON_A, true);
                PushAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
                break;
            case 64:
                PushMouse(SDL_MOUSEBUTTONUP, 700, 320);
                PushFinger(SDL_FINGERUP, 3, 0.3125f, 0.55f);
                PushPad(SDL_CONTROLLER_BUTTON_A, false);
                PushAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
                // The é takes two bytes in UTF-8, so the text also covers characters outside
                // ASCII.
                PushText("zé");
                break;
            case 120:
                PushKey(SDL_SCANCODE_ESCAPE, true);
                break;
            case 121:
                PushKey(SDL_SCANCODE_ESCAPE, false);
                break;
            case 200:
                // Focus is lost while the game is still paused by the Escape of frame 120, and a
                // second Escape follows when focus returns at frame 230.
                PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
                break;
            case 230:
                PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
                PushKey(SDL_SCANCODE_ESCAPE, true);
                break;
            case 231:
                PushKey(SDL_SCANCODE_ESCAPE, false);
                break;
            case 300:
                SDL_SetWindowSize(window.window(), 1600, 720);
                break;
            default:
                break;
            }
            // The order matters: polling fills delivered(), the session is given that input and
            // the delta, the engine runs the frame, and only then does AfterFrame look at the
            // result.
            ASSERT_TRUE(window.PollEvents(e));
            float dt = steps[f % 5];
            session.BeforeFrame(e, dt, window.delivered());
            e.Frame(dt);
            ASSERT_EQ(session.AfterFrame(e), 0);
            delivered.push_back(window.delivered());
            deltas.push_back(dt);
            if (f == 121)
                pausedByEscape = e.time().timeScale == 0;
        }
        EXPECT_TRUE(pausedByEscape) << "the recorded Escape reached the game";
        EXPECT_EQ(session.Finish(e), 0);
        // Taken after Finish, while the engine still exists.
        stateHash = e.StateHash();
        gameSeconds = e.time().time;
    }

    // The file holds each frame's delta and exactly what the window delivered.
    std::string err;
    auto r = Reader::Open(file, &err);
    ASSERT_TRUE(r) << err;
    EXPECT_TRUE(r->complete());
    EXPECT_TRUE(r->header().windowed);
    // Must hold before the loop below, which uses the frame number to index deltas and delivered.
    ASSERT_EQ(r->frameCount(), 420);
    std::set<InputEventType> kinds;
    Frame fr;
    for (size_t i = 0; r->Next(fr); ++i) {
        // Compared exactly, since even a rounded delta could lead the replay to another state.
        ASSERT_EQ(fr.dt, deltas[i]) << "frame " << i + 1;
        ASSERT_EQ(fr.events, delivered[i]) << "frame " << i + 1;
        for (const InputEvent& ev : fr.events)
            kinds.insert(ev.type);
    }
    // Equality with delivered alone would also hold if the window had dropped a kind of event
    // before both copies were made, so each kind must have been seen at least once.
    for (InputEventType t :
         {InputEventType::Key, InputEventType::PadButton, InputEventType::PadStick,
          InputEventType::PointerDown, InputEventType::PointerMove, InputEventType::PointerUp,
          InputEventType::Text, InputEventType::AppPause, InputEventType::ScreenSize})
        EXPECT_TRUE(kinds.count(t)) << "kind " << static_cast<int>(t) << " was recorded";

    // The window's run also leaves the player's copy in the data folder.
    EXPECT_EQ(ReadBytes(data / "replays" / "last.gmr"), ReadBytes(file));

    e2e::Run run = e2e::Gravemire("--replay " + file.string());
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_TRUE(run.summary.is_object()) << run.out;
    // The hash must match exactly although this run has no window and happens in another process.
    EXPECT_EQ(run.summary["state_hash"], Hex(stateHash));
    EXPECT_NEAR(run.summary["game_seconds"].get<double>(), gameSeconds, 0.001);
    EXPECT_NE(run.out.find("420 frames replayed"), std::string::npos) << run.out;
}

// ------------------------------------------------------------------ refusals

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // Least significant byte first: 10 27 00 00 in hex reads as 10000. The top byte is cast before
    // its shift because a value of 0x80 or more would not fit a signed int. The caller must make
    // sure that four bytes exist at the offset.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void SetLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(Replay, DamagedTruncatedNewerAndOversizedFilesAreRefusedWithOneLine) {
    const std::vector<uint8_t> good = ReadBytes(kCorpus / "endless.gmr");
    ASSERT_GT(good.size(), 200u);
    // The four bytes at offset 12 hold the header's length, and the first chunk follows 20 bytes
    // plus that length in: a length of 100 puts it at 120.
    const size_t firstChunk = 20 + Le32(good, 12);
    const size_t endChunk = good.size() - 11; // 'E', length, crc, 2-byte frame count

    // A chunk whose checksum is right but whose frame claims a million input events.
    std::vector<uint8_t> forged(good.begin(), good.begin() + static_cast<long>(firstChunk));
    const std::vector<uint8_t> payload = {1, 3, 0x89, 0x88, 0x88, 0x3C, 0xC0, 0x84, 0x3D};
    forged.push_back('F');
    // Leaves room for the length and the checksum, which are filled in next at 1 and 5 bytes past
    // the chunk's type letter.
    forged.resize(forged.size() + 8);
    SetLe32(forged, firstChunk + 1, static_cast<uint32_t>(payload.size()));
    // The checksum has to be right, or the file would be refused for that and the check on the
    // event count would never be reached.
    SetLe32(forged, firstChunk + 5, app::replay::Crc32(payload.data(), payload.size()));
    forged.insert(forged.end(), payload.begin(), payload.end());

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // Every case starts from a fresh copy of the good file, so each one carries a single kind of
    // damage.
    auto with = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    // The edits aim at fixed fields: version at 8, header length at 12, chunk length one byte
    // after the chunk's letter. The huge lengths lie just below a power of two, where 32-bit sums
    // wrap: 0xFFFFFFF0 plus 20 would come out as 4.
    const Case cases[] = {
        {"not a replay", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a replay file"},
        {"empty", {}, "empty"},
        {"cut in the header", with([](auto& b) { b.resize(30); }), "truncated"},
        {"cut inside a chunk", with([&](auto& b) { b.resize(endChunk - 25); }), "truncated"},
        {"bit flipped in the header", with([](auto& b) { b[24] ^= 0x10; }), "header is damaged"},
        {"bit flipped in frames", with([&](auto& b) { b[firstChunk + 20] ^= 0x01; }), "checksum"},
        {"newer format version", with([](auto& b) { SetLe32(b, 8, 2); }), "newer"},
        {"format version 0", with([](auto& b) { SetLe32(b, 8, 0); }), "damaged"},
        {"header claims 2 GB", with([](auto& b) { SetLe32(b, 12, 0x7FFFFFF0); }), "claims"},
        {"chunk claims 4 GB", with([&](auto& b) { SetLe32(b, firstChunk + 1, 0xFFFFFFF0); }),
         "claims"},
        {"unknown chunk", with([&](auto& b) { b[firstChunk] = 'Q'; }), "unknown chunk"},
        {"bytes after the end", with([](auto& b) { b.push_back(0); }), "follow the end record"},
        {"a million events in a frame", forged, "too many input events"},
    };
    for (const Case& c : cases) {
        std::string err;
        auto r = Reader::FromBytes(c.bytes, "bad.gmr", &err);
        EXPECT_FALSE(r) << c.name;
        // Searching backwards from position 0 can match only at the start, so this asks that the
        // message begin with the file's name.
        EXPECT_EQ(err.rfind("bad.gmr: ", 0), 0u) << c.name << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << c.name;
    }

    // Cut where a chunk ends (the program died between two flushes): playable, incomplete.
    std::string err;
    // Drops just the end record. The 1800 frames must therefore be counted from the chunks
    // themselves.
    auto cut = Reader::FromBytes(std::vector<uint8_t>(good.begin(), good.begin() + endChunk - 0),
                                 "cut.gmr", &err);
    ASSERT_TRUE(cut) << err;
    EXPECT_FALSE(cut->complete());
    EXPECT_EQ(cut->frameCount(), 1800);

    // The program refuses in one line, before any run starts; a huge file is never read.
    gmtest::TempDir dir;
    // Picks the case "bit flipped in frames" by its position, so reordering the table above
    // changes what is tested here.
    WriteBytes(dir.path() / "flipped.gmr", cases[5].bytes);
    e2e::Run run = e2e::Gravemire("--replay " + (dir.path() / "flipped.gmr").string());
    EXPECT_EQ(run.status, 1) << run.out;
    // Compares the whole output, so any further line would fail. The byte named is where the
    // damaged chunk starts, not the flipped byte 20 further on, and no frame comes before the
    // first chunk.
    EXPECT_EQ(run.out, "gravemire: " + (dir.path() / "flipped.gmr").string() +
                           ": damaged: a chunk fails its checksum (byte " +
                           std::to_string(firstChunk) + ", after frame 0)\n");
    const fs::path huge = dir.path() / "huge.gmr";
    WriteBytes(huge, good);
    // Stretches the file to one byte past the limit.
    fs::resize_file(huge, app::replay::MaxFileBytes + 1);
    auto big = Reader::Open(huge, &err);
    EXPECT_FALSE(big);
    EXPECT_NE(err.find("too large"), std::string::npos) << err;
}

// ------------------------------------------------------------------ divergence

TEST(Replay, ChangedDataValueIsReportedAtTheFirstDifferingCheckpoint) {
    gmtest::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    // The edit below is made in a copy, so the source assets stay as they are.
    fs::copy(GM_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    // The basic zombies' pace: nothing differs until the first one walks.
    const fs::path enemies = assets / "data" / "enemies.json";
    std::string json;
    {
        std::ifstream in(enemies);
        json.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string from = "\"SpeedBase\": 1.0,";
    // The text must match the file's spacing exactly; without this check a reformatted file would
    // make the replace below throw.
    ASSERT_NE(json.find(from), std::string::npos);
    json.replace(json.find(from), from.size(), "\"SpeedBase\": 1.1,");
    std::ofstream(enemies) << json;

    // Both recordings share seed, mode and length. The string ends with the --data-dir flag, so
    // each run appends its own folder and cannot see what the other saved.
    const std::string run = " --headless --scene GameScene --mode endless --autoplay "
                            "--seconds 16 --seed 7 --data-dir ";
    const fs::path a = dir.path() / "a.gmr", b = dir.path() / "b.gmr";
    ASSERT_EQ(e2e::Gravemire("--record " + a.string() + run + (dir.path() / "da").string()).status,
              0);
    ASSERT_EQ(e2e::Gravemire("--record " + b.string() + run + (dir.path() / "db").string() +
                             " --assets " + assets.string())
                  .status,
              0);

    // Where the two recordings first part, independently of the replay's own check.
    std::string err;
    auto ra = Reader::Open(a, &err), rb = Reader::Open(b, &err);
    ASSERT_TRUE(ra && rb) << err;
    std::vector<Checkpoint> ca = Checkpoints(*ra), cb = Checkpoints(*rb);
    ASSERT_EQ(ca.size(), cb.size());
    // Walks both lists until objects, positions or counters differ. The equal sizes checked above
    // keep cb[first] in range.
    size_t first = 0;
    while (first < ca.size() && ca[first].parts.objects == cb[first].parts.objects &&
           ca[first].parts.positions == cb[first].parts.positions &&
           ca[first].parts.counters == cb[first].parts.counters)
        ++first;
    ASSERT_LT(first, ca.size()) << "the changed value altered the run";
    ASSERT_GT(first, 0u) << "the run is the same until the first zombie walks";
    // With the objects still equal, the difference lies in positions or counters.
    ASSERT_EQ(ca[first].parts.objectCount, cb[first].parts.objectCount);
    ASSERT_EQ(ca[first].parts.objects, cb[first].parts.objects);

    // Replays the recording made with the original data against the changed assets, which must end
    // in status 3.
    e2e::Run replay = e2e::Gravemire("--replay " + a.string() + " --assets " + assets.string());
    EXPECT_EQ(replay.status, 3) << replay.out;
    // The trailing space ends the number, so frame 12 does not match a report about frame 120.
    const std::string at = "diverged at frame " + std::to_string(ca[first].frame) + " ";
    EXPECT_NE(replay.out.find(at), std::string::npos) << at << "\n" << replay.out;
    EXPECT_NE(replay.out.find("positions differ"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("the game data differ"), std::string::npos) << replay.out;

    // With the data it was recorded with, the same file replays clean.
    EXPECT_EQ(e2e::Gravemire("--replay " + a.string()).status, 0);
}

// ------------------------------------------------------------------ scripted input

TEST(Replay, ScriptedHeadlessInputIsRecordedAndReplayed) {
    gmtest::TempDir dir;
    const fs::path script = dir.path() / "in.txt", file = dir.path() / "s.gmr";
    // Each line is a time followed by an event, and the line starting with # is a comment.
    std::ofstream(script) << "# every kind a script can deliver\n"
                             "0.5 key Right down\n1 key Right up\n1 touch down 2 300.5 200\n"
                             "1.1 touch move 2 310 210\n1.2 touch up 2 310 210\n"
                             "1.3 pad X down\n1.4 pad X up\n1.5 stick 0.5 -1\n1.6 text ok\n"
                             "2 pause on\n2.5 pause off\n3 screen 2400 1080\n3.5 release\n";
    const std::string flags = " --headless --scene GameScene --mode endless --seconds 5 "
                              "--seed 4 --data-dir ";
    e2e::Run rec = e2e::Gravemire("--record " + file.string() + " --input " + script.string() +
                                  flags + (dir.path() / "d1").string());
    ASSERT_EQ(rec.status, 0) << rec.out;
    // The same run without the script, in its own data folder, gives the hash that the input must
    // have changed.
    e2e::Run plain = e2e::Gravemire(flags + (dir.path() / "d2").string());
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_NE(rec.summary["state_hash"], plain.summary["state_hash"]) << "the input mattered";

    std::string err;
    auto r = Reader::Open(file, &err);
    ASSERT_TRUE(r) << err;
    Frame f;
    int events = 0;
    while (r->Next(f))
        events += static_cast<int>(f.events.size());
    // One for each of the thirteen script lines after the comment.
    EXPECT_EQ(events, 13);

    // Only the file is passed: seed, mode and input all have to come from the recording.
    e2e::Run replay = e2e::Gravemire("--replay " + file.string());
    EXPECT_EQ(replay.status, 0) << replay.out;
    EXPECT_EQ(replay.summary["state_hash"], rec.summary["state_hash"]);

    struct Bad {
        const char* line;
        const char* says;
    };
    const Bad bad[] = {{"x key A down", "not a time"},
                       {"1 key Nope down", "key needs"},
                       {"1 touch down 2000 1 1", "finger"},
                       {"1 stick 2 0", "between -1 and 1"},
                       {"1 jump", "unknown event"}};
    for (const Bad& c : bad) {
        std::ofstream(script) << "0 key A down\n" << c.line << "\n";
        e2e::Run run =
            e2e::Gravemire("--input " + script.string() + flags + (dir.path() / "d3").string());
        // A bad script ends with status 2, apart from the 1 for a damaged recording and the 3 for
        // a replay that diverged.
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_NE(run.out.find(script.string() + ":2: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
}

} // namespace
