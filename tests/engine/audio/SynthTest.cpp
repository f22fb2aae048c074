#include "engine/audio/Synth.h"
#include "engine/Data.h"
#include "engine/Error.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

using namespace engine;

namespace {

// A one-sound recipe file around the given sound object text.
std::vector<SoundRecipe> Parse(const std::string& sound, const std::string& name = "sfx.json") {
    DataFile f = DataFile::Parse(R"({"version": 1, "sounds": {"zap": )" + sound + "}}", name);
    return ParseSoundRecipes(f.Root());
}

ClipRef Make(const std::string& sound) {
    return Synthesize(Parse(sound).at(0));
}

std::vector<float> Samples(const ClipRef& c) {
    return std::vector<float>(c->floatData(), c->floatData() + c->frames() * c->channels());
}

double Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

// Rising zero crossings per second over [from, to) frames: the frequency of a clean tone.
double Frequency(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0)
            ++n;
    return n * 48000.0 / double(to - from);
}

TEST(SynthRecipe, ErrorsNameTheFileAndTheKey) {
    struct Case {
        const char* sound;
        const char* where; // the key path the message must name
        const char* what;
    };
    const Case cases[] = {
        {R"({"layers": [{"type": "tone", "frequency": 440, "frequncy": 3}]})",
         "sounds.zap.layers[0].frequncy", "unknown key"},
        {R"({"layers": [{"type": "tone", "wave": "sawtooth", "frequency": 440}]})",
         "sounds.zap.layers[0].wave", "one of \"sine\", \"square\", \"saw\", \"triangle\""},
        {R"({"layers": [{"type": "tone", "frequency": 0}]})", "sounds.zap.layers[0].frequency",
         "expected a number in [1, 20000]"},
        {R"({"layers": [{"type": "tone"}]})", "sounds.zap.layers[0].frequency", "missing key"},
        {R"({"layers": [{"type": "tone", "frequency": 440, "duty": 0.3}]})",
         "sounds.zap.layers[0].duty", "unknown key"}, // duty belongs to square waves
        {R"({"layers": [{"type": "noise", "wave": "sine"}]})", "sounds.zap.layers[0].wave",
         "unknown key"},
        {R"({"layers": [{"type": "chord"}]})", "sounds.zap.layers[0].type", "one of"},
        {R"({"layers": [{"frequency": 440}]})", "sounds.zap.layers[0].type", "missing key"},
        {R"({"layers": []})", "sounds.zap.layers", "1 to 64 layers"},
        {R"({"gain": "loud", "layers": [{"type": "noise"}]})", "sounds.zap.gain",
         "expected a number"},
        {R"({"channels": 3, "layers": [{"type": "noise"}]})", "sounds.zap.channels",
         "expected an integer in [1, 2]"},
        {R"({"layers": [{"type": "noise", "filter": {"cutoff": 100}}]})",
         "sounds.zap.layers[0].filter.type", "missing key"},
        {R"({"layers": [{"type": "noise", "filter": {"type": "notch", "cutoff": 100}}]})",
         "sounds.zap.layers[0].filter.type", "one of"},
        {R"({"layers": [{"type": "tone", "frequency": 440, "sweep": {"to": 100, "speed": 1}}]})",
         "sounds.zap.layers[0].sweep.speed", "unknown key"},
        {R"({"layers": [{"type": "noise", "envelope": {"sustain": 1.5}}]})",
         "sounds.zap.layers[0].envelope.sustain", "expected a number in [0, 1]"},
        {R"({"layers": [{"type": "noise", "distortion": {"mix": 0.5}}]})",
         "sounds.zap.layers[0].distortion.drive", "missing key"},
        {R"({"layers": {"type": "noise"}})", "sounds.zap.layers", "expected an array"},
        {R"({"length": 1, "layers": [{"type": "noise"}]})", "sounds.zap.length", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        try {
            Parse(c.sound);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            std::string m = e.what();
            EXPECT_EQ(m.rfind("sfx.json: ", 0), 0u) << m;
            EXPECT_NE(m.find(c.where), std::string::npos) << m;
            EXPECT_NE(m.find(c.what), std::string::npos) << m;
        }
    }
    // Keys beside "sounds" are refused too.
    EXPECT_THROW(ParseSoundRecipes(
                     DataFile::Parse(R"({"version": 1, "sounds": {}, "x": 1})", "sfx.json").Root()),
                 DataError);
}

TEST(Synth, ToneHasItsFrequencyLengthAndEnvelope) {
    ClipRef c = Make(R"({"layers": [{"type": "tone", "frequency": 1000, "duration": 0.5,
        "envelope": {"attack": 0.05, "decay": 0.05, "sustain": 0.5, "release": 0.1}}]})");
    ASSERT_EQ(c->frames(), 24000u);
    EXPECT_EQ(c->sampleRate(), 48000);
    EXPECT_EQ(c->name(), "zap");
    auto s = Samples(c);
    EXPECT_NEAR(Frequency(s, 0, 24000), 1000.0, 3.0);
    auto peak = [&s](size_t from, size_t to) {
        float p = 0;
        for (size_t i = from; i < to; ++i)
            p = std::max(p, std::fabs(s[i]));
        return p;
    };
    EXPECT_LT(peak(0, 240), 0.11f);              // first 5 ms of a 50 ms attack
    EXPECT_NEAR(peak(2300, 2500), 1.0f, 0.02f);  // top of the attack
    EXPECT_NEAR(peak(9600, 14400), 0.5f, 0.01f); // sustain
    EXPECT_LT(peak(23900, 24000), 0.01f);        // released to silence at the end
}

TEST(Synth, SweepGlidesFromStartToEndFrequency) {
    // A 1 s glide from 2000 Hz to 200 Hz; over a window the zero crossings count the cycles
    // the glide's frequency integrates to there.
    const double f0 = 2000, f1 = 200;
    for (bool linear : {true, false}) {
        SCOPED_TRACE(linear ? "linear" : "exponential");
        ClipRef c = Make(std::string(R"({"layers": [{"type": "tone", "wave": "sine",
            "frequency": 2000, "duration": 1.0, "sweep": {"to": 200, "curve": ")") +
                         (linear ? "linear" : "exponential") + R"("}}]})");
        auto s = Samples(c);
        auto cycles = [&](double t) { // integral of the frequency from 0 to t
            if (linear)
                return f0 * t + (f1 - f0) * t * t / 2;
            double k = std::log(f1 / f0);
            return f0 * (std::exp(k * t) - 1) / k;
        };
        for (double t0 : {0.0, 0.45, 0.9}) {
            double expected = (cycles(t0 + 0.1) - cycles(t0)) / 0.1;
            size_t from = static_cast<size_t>(t0 * 48000);
            EXPECT_NEAR(Frequency(s, from, from + 4800), expected, 12.0) << "at " << t0;
        }
    }
}

TEST(Synth, FiltersPassAndStopTheRightBands) {
    struct Case {
        const char* filter;
        float cutoff;
        float tone;
        bool passes;
    };
    const Case cases[] = {
        {"lowpass", 500, 100, true},    {"lowpass", 500, 5000, false},
        {"highpass", 2000, 8000, true}, {"highpass", 2000, 200, false},
        {"bandpass", 1000, 1000, true}, {"bandpass", 1000, 8000, false},
        {"bandpass", 1000, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filter << " " << c.tone);
        char recipe[300];
        std::snprintf(recipe, sizeof recipe,
                      R"({"layers": [{"type": "tone", "frequency": %g, "duration": 0.5,
                      "filter": {"type": "%s", "cutoff": %g, "q": 2}}]})",
                      double(c.tone), c.filter, double(c.cutoff));
        double rms = Rms(Samples(Make(recipe)), 4800, 19200); // past the filter's settling
        double db = 20 * std::log10(rms / std::sqrt(0.5));
        if (c.passes)
            EXPECT_GT(db, -4.0);
        else
            EXPECT_LT(db, -20.0);
    }
}

TEST(Synth, NoiseIsSeededAndColoursTiltTowardLowFrequencies) {
    auto noise = [](const char* color, int seed) {
        char r[200];
        std::snprintf(r, sizeof r,
                      R"({"seed": %d, "layers": [{"type": "noise", "color": "%s",
                      "duration": 1.0}]})",
                      seed, color);
        return Samples(Make(r));
    };
    EXPECT_EQ(noise("white", 3), noise("white", 3));
    EXPECT_NE(noise("white", 3), noise("white", 4));
    // Energy of the first difference over the energy: high for white, lower as the colour
    // gets darker.
    auto brightness = [](const std::vector<float>& s) {
        std::vector<float> d(s.size() - 1);
        for (size_t i = 1; i < s.size(); ++i)
            d[i - 1] = s[i] - s[i - 1];
        return Rms(d) / Rms(s);
    };
    double white = brightness(noise("white", 1)), pink = brightness(noise("pink", 1)),
           brown = brightness(noise("brown", 1));
    EXPECT_GT(white, 1.3);
    EXPECT_LT(pink, white * 0.8);
    EXPECT_LT(brown, pink * 0.5);
    for (const char* color : {"white", "pink", "brown"}) {
        double rms = Rms(noise(color, 1));
        EXPECT_GT(rms, 0.1) << color;
        EXPECT_LT(rms, 0.8) << color;
    }
}

TEST(Synth, LayersMixAtTheirOffsetsWithDistortionAndPan) {
    ClipRef c = Make(R"({"channels": 2, "gain": 0.5, "layers": [
        {"type": "tone", "frequency": 300, "duration": 0.1, "pan": -1},
        {"type": "tone", "wave": "square", "duty": 0.25, "frequency": 300, "offset": 0.2,
         "duration": 0.1, "pan": 1, "distortion": {"drive": 20}}]})");
    ASSERT_EQ(c->channels(), 2);
    ASSERT_EQ(c->frames(), 14400u); // ends with the last layer
    auto s = Samples(c);
    auto channelRms = [&s](int ch, size_t from, size_t to) {
        std::vector<float> v;
        for (size_t i = from; i < to; ++i)
            v.push_back(s[2 * i + ch]);
        return Rms(v);
    };
    EXPECT_NEAR(channelRms(0, 480, 4320), 0.5 / std::sqrt(2.0), 0.01); // sine on the left
    EXPECT_EQ(channelRms(1, 0, 4800), 0.0);
    EXPECT_EQ(channelRms(0, 4800, 9600), 0.0); // the gap between the layers
    EXPECT_EQ(channelRms(1, 4800, 9600), 0.0);
    EXPECT_GT(channelRms(1, 10080, 13920), 0.45); // the driven square is near full scale
    for (float v : s)
        ASSERT_LE(std::fabs(v), 0.5f + 1e-6f);
}

TEST(Synth, NormalizeScalesThePeakToTheGain) {
    ClipRef c = Make(R"({"normalize": true, "gain": 0.8, "layers": [
        {"type": "noise", "color": "brown", "gain": 0.1}]})");
    float peak = 0;
    for (float v : Samples(c))
        peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.8f, 1e-5f);
}

TEST(Synth, SoundBankLoadsAFileByName) {
    gmtest::TempDir dir;
    auto path = dir.path() / "sounds.json";
    std::ofstream(path) << R"({"version": 1, "sounds": {
        "click": {"layers": [{"type": "noise", "duration": 0.01}]},
        "beep": {"layers": [{"type": "tone", "frequency": 880, "duration": 0.2}]}}})";
    SoundBank bank = SoundBank::Load(path);
    EXPECT_EQ(bank.size(), 2u);
    ASSERT_NE(bank.Find("beep"), nullptr);
    EXPECT_EQ(bank.Find("beep")->frames(), 9600u);
    EXPECT_EQ(bank.Find("nope"), nullptr);
    EXPECT_THROW(SoundBank::Load(dir.path() / "missing.json"), DataError);
}

} // namespace
