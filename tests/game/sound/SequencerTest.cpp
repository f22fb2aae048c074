/*
 * Checks the step from song text to notes and from notes to a rendered stereo loop. Song() and
 * Track() assemble small JSON pieces, Parse() wraps them with a fixed set of instruments, and
 * RenderSong turns a parsed song into a clip. The parser tests look at error texts and note lists.
 * The render tests look at the sound itself, by the peak level in short time windows or by
 * counting waves, so the expected times follow from tempo and step numbers.
 */
#include "game/sound/Sequencer.h"
#include "engine/Data.h"
#include "engine/Error.h"
#include "game/sound/ClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using game::MusicBook;

namespace {

// A sine "beep" instrument (A4 = 440 Hz, 50 ms release) and a click drum.
const char* kInstruments = R"("instruments": {
    "beep": {"sound": {"layers": [{"type": "tone", "frequency": 440,
             "envelope": {"attack": 0.001, "release": 0.05}}]}},
    "ring": {"sustain": false, "sound": {"layers": [{"type": "tone", "frequency": 440,
             "duration": 0.5}]}},
    "click": {"pitched": false, "sound": {"layers": [{"type": "noise", "duration": 0.01,
             "envelope": {"attack": 0.0005, "release": 0.002}}]}}})";

// The data file is local and dies on return, so the book must hold its own copy of everything read
// from it.
MusicBook Parse(const std::string& songs) {
    engine::DataFile f = engine::DataFile::Parse(std::string(R"({"version": 1, )") + kInstruments +
                                                     R"(, "songs": {)" + songs + "}}",
                                                 "music.json");
    return game::ParseMusic(f.Root());
}

// One song "s" at 120 BPM, 1 bar of 4 beats, 2 steps a beat (8 steps of 0.25 s).
std::string Song(const std::string& tracks, const std::string& extra = "") {
    // The extra text goes in after a finished entry, so it has to begin with a comma; left empty,
    // the JSON is still valid.
    return R"("s": {"tempo": 120, "bars": 1, "stepsPerBeat": 2)" + extra + R"(, "tracks": [)" +
           tracks + "]}";
}

// The one pattern is played once, so it must fill the song's 8 steps by itself. Here too the extra
// text begins with a comma.
std::string Track(const std::string& inst, const std::string& pattern,
                  const std::string& extra = "") {
    return R"({"instrument": ")" + inst + R"(", "patterns": {"A": ")" + pattern +
           R"("}, "sequence": ["A"])" + extra + "}";
}

// Gives the louder of the two channels between two times in seconds, the end not included: 1.8 to
// 2.0 covers frames 86400 to 95999. A window past the end is cut to the clip, and an empty one
// gives 0. It assumes a stereo clip at 48000 Hz.
double Peak(const engine::ClipRef& c, double from, double to) {
    double p = 0;
    for (uint32_t i = uint32_t(from * 48000); i < uint32_t(to * 48000) && i < c->frames(); ++i)
        p = std::max(
            {p, double(std::fabs(c->SampleAt(i, 0))), double(std::fabs(c->SampleAt(i, 1)))});
    return p;
}

TEST(MusicFile, ErrorsNameTheFileAndTheKey) {
    struct Case {
        std::string songs;
        const char* where;
        const char* what;
    };
    // Songs are wrong in one place each. Steps are counted from 1, so H3, the third entry, is
    // "step 3". The long chord has 7 notes where 6 are allowed. A beep pattern separates its steps
    // with spaces, while a click pattern uses one character a step. G9 is MIDI note 127, so 12
    // semitones up give 139, beyond the MIDI range, and the pattern is blamed, not the transpose.
    const Case cases[] = {
        {Song(Track("beep", "A4 . . . . . . .", R"(, "volume": 1)")), "songs.s.tracks[0].volume",
         "unknown key"},
        {Song(Track("beep", "A4 . H3 . . . . .")), "songs.s.tracks[0].patterns.A",
         "step 3: \"H3\" is not a note"},
        {Song(Track("beep", "A4 . C4+E4+G4+B4+D5+F5+A5 . . . . .")), "songs.s.tracks[0].patterns.A",
         "more than 6 notes"},
        {Song(Track("beep", "- A4 . . . . . .")), "songs.s.tracks[0].patterns.A",
         "step 1: \"-\" holds no note"},
        {Song(Track("beep", "A4 . . . . . .")), "songs.s.tracks[0].sequence",
         "adding up to 8 steps"},
        {Song(Track("click", "x..z....")), "songs.s.tracks[0].patterns.A",
         "step 4: \"z\" is not \"x\""},
        {Song(Track("drum", "x.......")), "songs.s.tracks[0].instrument", "one of the instruments"},
        {Song(R"({"instrument": "beep", "patterns": {"A": ". . . . . . . ."}, "sequence": ["B"]})"),
         "songs.s.tracks[0].sequence[0]", "\"B\" is not one of this track's patterns"},
        {Song(Track("click", "x.......", R"(, "transpose": 2)")), "songs.s.tracks[0].transpose",
         "unknown key"}, // drums have no pitch
        {Song(Track("beep", "A4 . . . . . . .", R"(, "transpose": 60)")),
         "songs.s.tracks[0].transpose", "expected an integer in [-48, 48]"},
        {Song(Track("beep", "G9 . . . . . . .", R"(, "transpose": 12)")),
         "songs.s.tracks[0].patterns.A", "is not a note"},
        {Song(Track("beep", ". . . . . . . ."), R"(, "tempo2": 1)"), "songs.s.tempo2",
         "unknown key"},
        {R"("s": {"tempo": 500, "bars": 1, "tracks": []})", "songs.s.tempo",
         "expected a number in [30, 300]"},
        {R"("s": {"tempo": 100, "bars": 1, "tracks": []})", "songs.s.tracks", "1 to 32 tracks"},
        {Song(Track("beep", ". . . . . . . ."), R"(, "echo": {"feedback": 0.5})"),
         "songs.s.echo.steps", "missing key"},
        {Song(Track("beep", ". . . . . . . ."), R"(, "echo": {"steps": 2, "feedback": 1.5})"),
         "songs.s.echo.feedback", "expected a number in [0, 0.9]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songs);
        try {
            Parse(c.songs);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            std::string m = e.what();
            // The key path must follow the file name directly; the reason may stand anywhere after
            // it.
            EXPECT_EQ(m.rfind(std::string("music.json: ") + c.where, 0), 0u) << m;
            EXPECT_NE(m.find(c.what), std::string::npos) << m;
        }
    }
    // These two need instruments of their own, so they cannot go through Parse(), which puts in
    // the shared set.
    EXPECT_THROW(game::ParseMusic(engine::DataFile::Parse(
                                      R"({"version": 1, "instruments": {"x": {"rate": 44100,
                                          "sound": {"layers": [{"type": "noise"}]}}},
                                          "songs": {}})",
                                      "music.json")
                                      .Root()),
                 engine::DataError);
    // An instrument's recipe is checked by the synthesiser's rules, under its own key.
    EXPECT_THROW(game::ParseMusic(engine::DataFile::Parse(
                                      R"({"version": 1, "instruments": {"x": {"sound":
                                          {"layers": [{"type": "tone"}]}}}, "songs": {}})",
                                      "music.json")
                                      .Root()),
                 engine::DataError);
}

TEST(MusicFile, NotesHoldsChordsAndTransposeBecomeTheLoopsNotes) {
    MusicBook b = Parse(R"("s": {"tempo": 120, "bars": 2, "stepsPerBeat": 2, "tracks": [
        {"instrument": "beep", "transpose": -12,
         "patterns": {"A": "C4 - - . . . E4+G4! -", "B": "- A4 . . . . . ."},
         "sequence": ["A", "B"]}]})");
    ASSERT_EQ(b.songs.size(), 1u);
    const auto& notes = b.songs[0].tracks[0].notes;
    struct Want {
        int step, length, midi;
        float velocity;
    };
    // Pattern B starts at step 8. C4 is 60, less 12 is 48, held for steps 0 to 2. The chord at
    // step 6 is 64 and 67, less 12, and holds through step 7 and the "-" that opens B, so its
    // length is 3. A4 is 69 - 12 = 57 at step 8 + 1 = 9. The "!" gives both chord notes velocity
    // 1.3.
    const Want want[] = {{0, 3, 48, 1.0f}, {6, 3, 52, 1.3f}, {6, 3, 55, 1.3f}, {9, 1, 57, 1.0f}};
    // Must end the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(notes.size(), std::size(want));
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].step, want[i].step);
        EXPECT_EQ(notes[i].length, want[i].length) << "a hold carries across patterns";
        EXPECT_EQ(notes[i].midi, want[i].midi);
        EXPECT_FLOAT_EQ(notes[i].velocity, want[i].velocity);
    }
    // 2 bars of 4 beats at 0.5 s a beat.
    EXPECT_DOUBLE_EQ(b.songs[0].length(), 4.0);
}

TEST(MusicRender, TheLoopIsExactlyItsLengthAndWhatRingsPastTheEndWrapsToTheStart) {
    // A ringing note on the last step (0.25 s before the end) sounds for 0.5 s.
    MusicBook b = Parse(Song(Track("ring", ". . . . . . . A4")));
    engine::ClipRef c = game::RenderSong(b, b.songs[0]);
    // 4 beats at 0.5 s are 2 s, or 96000 frames at 48000 Hz. The note starts at 7 × 0.25 = 1.75 s
    // and rings until 2.25 s, so its last 0.25 s must be mixed in at the start and must not
    // lengthen the clip.
    EXPECT_EQ(c->frames(), 96000u);
    EXPECT_EQ(c->channels(), 2);
    EXPECT_EQ(c->name(), "s");
    // The window lies between the end of the wrapped tail at 0.25 s and the note's start at 1.75
    // s.
    EXPECT_LT(Peak(c, 0.3, 1.7), 1e-4);
    EXPECT_GT(Peak(c, 1.8, 2.0), 0.5);
    EXPECT_GT(Peak(c, 0.0, 0.2), 0.5) << "the tail goes on at the loop start";
    // The seam: the last frame runs into the first as the inside of the loop does.
    const double seam = std::fabs(c->SampleAt(c->frames() - 1, 0) - c->SampleAt(0, 0));
    // This is the largest step a 440 Hz sine of amplitude 0.9 can make between two frames, about
    // 0.052. A tail cut off at the loop's end could jump by far more.
    EXPECT_LT(seam, 2.0 * 3.1416 * 440 / 48000 * 0.9);
    EXPECT_NEAR(Peak(c, 0, 2), 0.8, 0.001) << "the peak is scaled to the song's peak";
}

TEST(MusicRender, AnInstrumentMadeAtAQuarterOfTheRateKeepsItsPitchAndTiming) {
    // Returns the number of waves before the release and the time in seconds of the last audible
    // frame, one value for pitch and one for timing.
    auto pitchAndEnd = [](const char* rate) {
        MusicBook b = Parse(Song(Track("beep", "A3 - - - . . . .")));
        // The rate is changed between parsing and rendering, so both runs use the same notes and
        // differ in nothing else.
        b.instruments["beep"].rate = std::atoi(rate);
        engine::ClipRef c = game::RenderSong(b, b.songs[0]);
        int crossings = 0;
        uint32_t last = 0;
        for (uint32_t i = 1; i < c->frames(); ++i) {
            // Counts upward zero crossings, one for each wave. Frame 43200 is 0.9 s, where the
            // release begins; the fading end is left out. The wave's very first rise has no
            // negative sample before it and is not counted, hence the tolerance of 1.
            if (c->SampleAt(i - 1, 0) < 0 && c->SampleAt(i, 0) >= 0 && i < 43200)
                ++crossings;
            // Keeps the last frame louder than the threshold; a silent clip leaves it at 0.
            if (std::fabs(c->SampleAt(i, 0)) > 1e-3)
                last = i;
        }
        return std::pair<int, double>(crossings, last / 48000.0);
    };
    const auto full = pitchAndEnd("48000"), quarter = pitchAndEnd("12000");
    EXPECT_NEAR(full.first, 198, 1); // 220 Hz for the 0.9 s before the release
    EXPECT_NEAR(quarter.first, full.first, 1);
    // 4 steps of 0.25 s × gate 0.9, then the 50 ms release.
    EXPECT_NEAR(full.second, 0.95, 0.005);
    EXPECT_NEAR(quarter.second, full.second, 0.005);
}

TEST(MusicRender, SwingDelaysTheOffStepsAndTheEchoRunsRoundTheLoop) {
    MusicBook b = Parse(Song(Track("click", ".x......"), R"(, "swing": 0.4)"));
    engine::ClipRef c = game::RenderSong(b, b.songs[0]);
    // Step 1 would start at 0.25 s. Swing adds 0.4 × 0.25 = 0.1 s, so the window stops just short
    // of 0.35 s.
    EXPECT_LT(Peak(c, 0.0, 0.349), 1e-4);
    EXPECT_GT(Peak(c, 0.35, 0.36), 0.1) << "step 1 at 0.25 s + 0.4 of a step";

    // An echo of 2 steps (0.5 s) from a click on the last step lands at the loop start.
    b = Parse(Song(Track("click", ".......x", R"(, "echo": 1)"),
                   R"(, "echo": {"steps": 2, "feedback": 0.5, "mix": 1, "pingpong": false})"));
    // The click is at 1.75 s. Its echo 0.5 s later falls at 2.25 s, which is 0.25 s in a 2 s loop,
    // and the repeat falls at 0.75 s. The track's echo value sends the click to the song's echo.
    c = game::RenderSong(b, b.songs[0]);
    EXPECT_GT(Peak(c, 0.24, 0.27), 0.1) << "the echo of the loop's end, wrapped";
    EXPECT_LT(Peak(c, 0.3, 0.7), 1e-3);
    // The limit is lower than for the first echo because a feedback of 0.5 halves the repeat.
    EXPECT_GT(Peak(c, 0.74, 0.77), 0.02) << "and its repeat, fed back";
}

} // namespace
