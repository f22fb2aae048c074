// The synthesiser's building blocks the game's recipes need beyond the basic ones: vibrato and
// the exponential-like envelope.
#include "engine/Data.h"
#include "engine/Error.h"
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

// Wraps a single layer in a recipe file with one sound, "s", so at(0) is that sound. Both the
// sound name and the file name matter: the bad-key test expects errors that begin with "sfx.json:
// sounds.s.".
ClipRef Make(const std::string& layer) {
    DataFile f = DataFile::Parse(R"({"version": 1, "sounds": {"s": {"layers": [)" + layer + "]}}}",
                                 "sfx.json");
    return Synthesize(ParseSoundRecipes(f.Root()).at(0));
}

// Rising zero crossings per second over [from, to) frames.
double Frequency(const ClipRef& c, size_t from, size_t to) {
    int n = 0;
    // Starts one past from because each step compares a sample with the one before it. Counting
    // just the change from below zero to zero or above gives one count per cycle.
    for (size_t i = from + 1; i < to; ++i)
        if (c->SampleAt(uint32_t(i - 1), 0) < 0 && c->SampleAt(uint32_t(i), 0) >= 0)
            ++n;
    // A shorter window reads more coarsely: over 2400 frames one crossing is worth 20 Hz, so 23
    // crossings read as 460 Hz. That is why the swing checks below allow 15 Hz.
    return n * 48000.0 / double(to - from);
}

double Peak(const ClipRef& c, size_t from, size_t to) {
    double p = 0;
    for (size_t i = from; i < to; ++i)
        p = std::max(p, double(std::fabs(c->SampleAt(uint32_t(i), 0))));
    return p;
}

TEST(SynthBlocks, VibratoSwingsThePitchByItsDepthAfterItsDelay) {
    // 4 Hz, one semitone: 440 Hz swings between 415 and 466 Hz.
    ClipRef c = Make(R"({"type": "tone", "frequency": 440, "duration": 2,
                         "vibrato": {"rate": 4, "depth": 1, "delay": 0.5}})");
    EXPECT_NEAR(Frequency(c, 0, 4800), 440, 12) << "hardly any vibrato in its first 0.1 s";
    double lo = 1e9, hi = 0;
    // Starts at 1 s, well past the 0.5 s delay. One vibrato cycle lasts 12000 frames, so a
    // 2400-frame window is short enough to catch the pitch near its extremes.
    for (size_t w = 48000; w + 2400 <= 96000; w += 1200) {
        double f = Frequency(c, w, w + 2400);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_NEAR(hi, 466, 15);
    EXPECT_NEAR(lo, 415, 15);
    // One second holds four whole vibrato cycles, so the swings up and down cancel out.
    EXPECT_NEAR(Frequency(c, 48000, 96000), 440, 3) << "centred on the note";
}

TEST(SynthBlocks, ExponentialCurveDiesAwayFasterThanTheLine) {
    // The %s sits inside the envelope object, so the two sounds differ in nothing but the curve
    // key.
    const char* shape = R"({"type": "tone", "frequency": 1000, "duration": 1,
                            "envelope": {"attack": 0, "decay": 1, "sustain": 0%s}})";
    char linear[256], curved[256];
    std::snprintf(linear, sizeof linear, shape, "");
    std::snprintf(curved, sizeof curved, shape, R"(, "curve": "exponential")");
    ClipRef a = Make(linear), b = Make(curved);
    // Half way through the decay: the line is at 1/2, the cube at 1/8.
    EXPECT_NEAR(Peak(a, 23500, 24500), 0.5, 0.02);
    // The peak comes from the start of the window: at frame 23500 the line is at 0.510, and its
    // cube is 0.133, just inside the tolerance.
    EXPECT_NEAR(Peak(b, 23500, 24500), 0.125, 0.01);
    EXPECT_NEAR(Peak(b, 0, 480), 1.0, 0.05);
    // With 1000 of 48000 frames left the line would still be near 0.02, while its cube is about
    // 0.00001.
    EXPECT_LT(Peak(b, 47000, 48000), 0.001);
}

TEST(SynthBlocks, BadVibratoOrCurveNamesTheKey) {
    struct Case {
        const char* layer;
        const char* where;
    };
    // Noise has no pitch to swing, so there the vibrato key as a whole is named; the other cases
    // name the key inside the block.
    const Case cases[] = {
        {R"({"type": "noise", "vibrato": {"rate": 5}})", "layers[0].vibrato"},
        {R"({"type": "tone", "frequency": 440, "vibrato": {"depth": 3}})",
         "layers[0].vibrato.depth"},
        {R"({"type": "tone", "frequency": 440, "vibrato": {"rate": 5, "speed": 1}})",
         "layers[0].vibrato.speed"},
        {R"({"type": "tone", "frequency": 440, "envelope": {"curve": "log"}})",
         "layers[0].envelope.curve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        try {
            Make(c.layer);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("sfx.json: sounds.s.") + c.where),
                      std::string::npos)
                << e.what();
        }
    }
}

} // namespace
