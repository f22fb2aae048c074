/*
 * Turns JSON sound recipes into finished sample buffers held by name. Parsing comes first: each
 * recipe object becomes a SoundRecipe with its SynthLayers, and the range checks made there are
 * what the rendering maths relies on to avoid dividing by zero or leaving the audible band.
 * Synthesize then sizes a zeroed buffer, lets RenderLayer add the layers into it one after
 * another, and applies gain and clamping to the sum. Oscillator, noise, filter and envelope state
 * is local to one RenderLayer call, so layers share nothing but the output buffer. SoundBank runs
 * the whole chain at load and afterwards only looks clips up.
 */
#include "engine/audio/Synth.h"

#include "engine/Data.h"
#include "engine/Error.h"
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kRate = static_cast<float>(Mixer::kSampleRate);

template <class E> struct Option {
    const char* name;
    E value;
};

// Maps the string at key to its enum value. An absent optional key gives the fallback, while a
// required one goes on to the string read. No return follows the final Fail, so Fail must not come
// back.
template <class E>
E Choice(const DataObject& o, std::string_view key, std::initializer_list<Option<E>> options,
         E fallback, bool required = false) {
    if (!required && !o.Has(key))
        return fallback;
    std::string v = o.String(key);
    for (const Option<E>& opt : options)
        if (v == opt.name)
            return opt.value;
    // Builds the list for the error text, for example: one of "linear", "exponential". The
    // separator starts as a space and becomes a comma after the first name.
    std::string expected = "one of";
    const char* sep = " ";
    for (const Option<E>& opt : options) {
        expected += sep;
        expected += '"';
        expected += opt.name;
        expected += '"';
        sep = ", ";
    }
    o.Fail(key, expected);
}

// Keys are read only in the branch where they apply, so a duty on a sine wave or a color on a tone
// is still unread when Finish is called. Read a new key before the Finish of its object.
SynthLayer ParseLayer(const DataObject& o) {
    SynthLayer l;
    l.type = Choice<SynthLayer::Type>(
        o, "type", {{"noise", SynthLayer::Type::Noise}, {"tone", SynthLayer::Type::Tone}},
        SynthLayer::Type::Tone, true);
    l.offset = o.Float("offset", 0.0f, 60.0f, 0.0f);
    l.duration = o.Float("duration", 0.001f, 60.0f, 0.5f);
    l.gain = o.Float("gain", 0.0f, 8.0f, 1.0f);
    l.pan = o.Float("pan", -1.0f, 1.0f, 0.0f);
    if (l.type == SynthLayer::Type::Noise) {
        l.noise = Choice<SynthLayer::Noise>(o, "color",
                                            {{"white", SynthLayer::Noise::White},
                                             {"pink", SynthLayer::Noise::Pink},
                                             {"brown", SynthLayer::Noise::Brown}},
                                            SynthLayer::Noise::White);
    } else {
        l.wave = Choice<SynthLayer::Wave>(o, "wave",
                                          {{"sine", SynthLayer::Wave::Sine},
                                           {"square", SynthLayer::Wave::Square},
                                           {"saw", SynthLayer::Wave::Saw},
                                           {"triangle", SynthLayer::Wave::Triangle}},
                                          SynthLayer::Wave::Sine);
        l.frequency = o.Float("frequency", 1.0f, 20000.0f);
        if (l.wave == SynthLayer::Wave::Square)
            l.duty = o.Float("duty", 0.01f, 0.99f, 0.5f);
        if (o.Has("sweep")) {
            DataObject s = o.Object("sweep");
            l.sweep = true;
            l.sweepTo = s.Float("to", 1.0f, 20000.0f);
            // -1 lies outside the accepted range, so it can only mean that the key was absent;
            // RenderLayer then sweeps over the layer's whole duration.
            l.sweepTime = s.Float("time", 0.001f, 60.0f, -1.0f);
            l.sweepCurve =
                Choice<SynthLayer::Curve>(s, "curve",
                                          {{"linear", SynthLayer::Curve::Linear},
                                           {"exponential", SynthLayer::Curve::Exponential}},
                                          SynthLayer::Curve::Exponential);
            s.Finish();
        }
        // An empty vibrato object still switches the effect on, at 5.5 Hz and 0.3 semitones.
        // Without the object the rate stays 0, which RenderLayer takes as off.
        if (o.Has("vibrato")) {
            DataObject v = o.Object("vibrato");
            l.vibratoRate = v.Float("rate", 0.1f, 40.0f, 5.5f);
            l.vibratoDepth = v.Float("depth", 0.0f, 2.0f, 0.3f);
            l.vibratoDelay = v.Float("delay", 0.0f, 60.0f, 0.0f);
            v.Finish();
        }
    }
    if (o.Has("envelope")) {
        DataObject e = o.Object("envelope");
        l.envelope.attack = e.Float("attack", 0.0f, 60.0f, l.envelope.attack);
        l.envelope.decay = e.Float("decay", 0.0f, 60.0f, l.envelope.decay);
        l.envelope.sustain = e.Float("sustain", 0.0f, 1.0f, l.envelope.sustain);
        l.envelope.release = e.Float("release", 0.0f, 60.0f, l.envelope.release);
        l.envelope.exponential =
            Choice<bool>(e, "curve", {{"linear", false}, {"exponential", true}}, false);
        e.Finish();
    }
    if (o.Has("filter")) {
        DataObject f = o.Object("filter");
        // The type is required here, so the None fallback is never returned and a filter object
        // always selects a real filter.
        l.filter = Choice<SynthLayer::Filter>(f, "type",
                                              {{"lowpass", SynthLayer::Filter::LowPass},
                                               {"highpass", SynthLayer::Filter::HighPass},
                                               {"bandpass", SynthLayer::Filter::BandPass}},
                                              SynthLayer::Filter::None, true);
        l.cutoff = f.Float("cutoff", 10.0f, 20000.0f);
        l.cutoffEnd = f.Float("cutoffEnd", 10.0f, 20000.0f, -1.0f);
        l.q = f.Float("q", 0.1f, 30.0f, 0.707f);
        f.Finish();
    }
    if (o.Has("distortion")) {
        DataObject d = o.Object("distortion");
        l.drive = d.Float("drive", 1.0f, 100.0f);
        l.driveMix = d.Float("mix", 0.0f, 1.0f, 1.0f);
        d.Finish();
    }
    o.Finish();
    return l;
}

// --- signal pieces ---

struct Noise {
    uint32_t state;
    float b0 = 0, b1 = 0, b2 = 0, brown = 0;
    // Xorshift maps 0 to 0 for ever, so a zero seed is swapped for a fixed nonzero one. From a
    // nonzero state it never reaches 0.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float White() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly. They scale to [-1, 1): 0 gives -1 and 16777215
        // gives just under 1.
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // Draws one white value per call whatever the color, then shapes it with filter memory kept in
    // the struct, so a layer needs its own instance and one call per frame.
    float Next(SynthLayer::Noise color) {
        float w = White();
        switch (color) {
        case SynthLayer::Noise::Pink:
            // Three one-pole filters approximating a -3 dB/octave slope.
            b0 = 0.99765f * b0 + w * 0.0990460f;
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            return (b0 + b1 + b2 + w * 0.1848f) * 0.12f;
        case SynthLayer::Noise::Brown:
            // The division makes the running sum leak. A constant input of 1 settles at 1, since
            // (1 + 0.02) / 1.02 = 1, so the sum stays within -1..1 instead of drifting away.
            brown = (brown + 0.02f * w) / 1.02f;
            return brown * 3.5f;
        default:
            return w;
        }
    }
};

// Smooths the step of a discontinuous wave (band-limits its edges).
double PolyBlep(double t, double dt) {
    // Just after the edge: -1 at t = 0, rising to 0 at t = dt. With dt = 0.01 and t = 0.005 the
    // scaled t is 0.5 and the result is -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the edge, the mirror image: t = 0.995 scales to -0.5 and gives 0.25. The two
    // windows must not overlap, so dt has to stay below 0.5; 20 kHz raised by 2 semitones at 48
    // kHz is about 0.47.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2π·phase) for phase in [0, 1): folded to a quarter turn and evaluated by its series to the
// 11th power (error under 1e-7), several times cheaper than std::sin in the per-sample loops.
double Sine01(double phase) {
    // Phase 0.75 becomes -0.25, the trough. Phase 0.4 folds to 0.1, which has the same sine, and
    // keeps the series inside the quarter turn where it is accurate.
    double x = phase > 0.5 ? phase - 1.0 : phase; // (-0.5, 0.5]
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;
    const double y = 2.0 * kPi * x, y2 = y * y;
    return y * (1.0 + y2 * (-1.0 / 6 +
                            y2 * (1.0 / 120 + y2 * (-1.0 / 5040 + y2 * (1.0 / 362880 +
                                                                        y2 * (-1.0 / 39916800))))));
}

// One sample of the wave at a phase in [0, 1), where dt is the phase advance per frame and sets
// the width of the edge smoothing. Duty matters to the square only.
double Oscillator(SynthLayer::Wave wave, double phase, double dt, double duty) {
    switch (wave) {
    case SynthLayer::Wave::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        // The wave steps up at phase 0 and down at phase duty, so the correction is added for the
        // first edge and subtracted for the second. At phase 0 the sum is 1 - 1 = 0, the middle of
        // the step.
        v += PolyBlep(phase, dt);
        double falling = phase - duty; // phase is in [0, 1): one wrap is enough
        if (falling < 0.0)
            falling += 1.0;
        v -= PolyBlep(falling, dt);
        return v;
    }
    case SynthLayer::Wave::Saw:
        // The saw drops from 1 to -1 at the wrap, hence the minus sign: at phase 0 it gives -1 + 1
        // = 0.
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case SynthLayer::Wave::Triangle: {
        // The quarter turn shift lines the triangle up with the sine: 0 at phase 0, 1 at 0.25 and
        // -1 at 0.75. It has no jumps, so it gets no edge correction.
        double p = phase + 0.25;
        if (p >= 1.0)
            p -= 1.0;
        return 1.0 - 4.0 * std::fabs(p - 0.5);
    }
    default:
        return Sine01(phase);
    }
}

// A second-order filter for one channel. Set replaces the coefficients but leaves z1 and z2 alone,
// so the cutoff can move in mid-signal without restarting the filter.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void Set(SynthLayer::Filter type, double cutoff, double q) {
        // Holds the cutoff below half the sample rate, where sin(w0) would reach 0 and take alpha
        // with it. q must be above 0, as alpha divides by it; the parser's minimum is 0.1.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * kRate);
        double w0 = 2.0 * kPi * cutoff / kRate;
        double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
        double a0 = 1.0 + alpha;
        switch (type) {
        case SynthLayer::Filter::LowPass:
            b0 = (1.0 - c) / 2.0;
            b1 = 1.0 - c;
            b2 = b0;
            break;
        case SynthLayer::Filter::HighPass:
            b0 = (1.0 + c) / 2.0;
            b1 = -(1.0 + c);
            b2 = b0;
            break;
        case SynthLayer::Filter::BandPass: // 0 dB at the centre
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        default:
            b0 = a0, b1 = b2 = 0.0;
            break;
        }
        // Dividing by a0 here saves Run a division per sample.
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Run(double x) {
        // The order matters: y needs the old z1, and z1 needs the old z2, so z2 is updated last.
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// 1 at u = 0 falling to 0 at u = 1: a line, or a cube for the exponential-like curve.
double Fall(bool exponential, double u) {
    // Halfway, at u = 0.5, the line gives 0.5 and the cube 0.125.
    double v = 1.0 - u;
    return exponential ? v * v * v : v;
}

// The layer's ADSR at time t, with the segment lengths' reciprocals worked out once.
class EnvelopeShape {
public:
    // off_ is where the release begins: a 0.5 s layer with a 0.1 s release turns at 0.4 s. atOff_
    // calls Held, which reads the envelope and the attack and decay reciprocals, so it must stay
    // declared after them. A reciprocal of 0 marks an empty segment.
    EnvelopeShape(const SynthEnvelope& e, double duration)
        : e_(e), off_(std::max(0.0, duration - e.release)),
          invAttack_(e.attack > 0 ? 1.0 / e.attack : 0.0),
          invDecay_(e.decay > 0 ? 1.0 / e.decay : 0.0),
          invRelease_(e.release > 0 ? 1.0 / e.release : 0.0), atOff_(Held(off_)) {}

    double operator()(double t) const {
        if (t < off_)
            return Held(t);
        if (e_.release <= 0.0f)
            return 0.0;
        // The release starts from the level actually reached at off_, not from the sustain level,
        // so there is no jump when it begins during the attack or decay.
        return std::max(0.0,
                        atOff_ * Fall(e_.exponential, std::min(1.0, (t - off_) * invRelease_)));
    }

private:
    // The level before release. Zero-length segments fail their test and are passed over. With
    // sustain 0.5, halfway through the decay is 0.75 on the line and 0.5625 on the cube.
    double Held(double u) const {
        if (u < e_.attack)
            return u * invAttack_;
        u -= e_.attack;
        if (u < e_.decay)
            return e_.sustain + (1.0 - e_.sustain) * Fall(e_.exponential, u * invDecay_);
        return static_cast<double>(e_.sustain);
    }
    SynthEnvelope e_;
    double off_, invAttack_, invDecay_, invRelease_, atOff_;
};

// Adds one layer into out, which must already hold totalFrames * channels interleaved samples. It
// uses += throughout, so the layers mix.
void RenderLayer(const SynthLayer& l, uint32_t seed, std::vector<float>& out, int channels,
                 size_t totalFrames) {
    size_t start = static_cast<size_t>(std::llround(l.offset * kRate));
    size_t len = static_cast<size_t>(std::llround(l.duration * kRate));
    // Must come before the subtraction below, which would wrap round for a layer starting past the
    // end. A layer that runs over is cut short, but its envelope and cutoff glide still follow its
    // full duration.
    if (start >= totalFrames)
        return;
    len = std::min(len, totalFrames - start);

    Noise noise(seed);
    Biquad filter;
    double phase = 0.0;
    const bool filtered = l.filter != SynthLayer::Filter::None;
    const bool cutoffSweep = filtered && l.cutoffEnd > 0;
    if (filtered)
        filter.Set(l.filter, l.cutoff, l.q);
    // The cutoff moves every 16 frames by a constant factor (an exponential glide).
    constexpr size_t kCutoffEvery = 16;
    double cutoff = l.cutoff;
    // The factor is the full ratio raised to 16 / total frames. From 4000 to 1000 Hz over 0.5 s at
    // 48 kHz there are 1500 moves of about 0.99908 each.
    const double cutoffFactor =
        cutoffSweep ? std::pow(static_cast<double>(l.cutoffEnd) / l.cutoff,
                               kCutoffEvery / (static_cast<double>(l.duration) * kRate))
                    : 1.0;
    // Divides by tanh(drive) so that an input of 1 still comes out as 1. Drive 0 is kept out, as
    // tanh(0) would be a zero divisor.
    const double driveNorm = l.drive > 0 ? 1.0 / std::tanh(static_cast<double>(l.drive)) : 1.0;
    // Pan only turns the far side down: 0 leaves both sides at 1, and 0.5 gives left 0.5 and right
    // 1.
    const float left = std::min(1.0f, 1.0f - l.pan), right = std::min(1.0f, 1.0f + l.pan);
    const EnvelopeShape envelope(l.envelope, l.duration);

    // A sweep advances the frequency by a step (linear) or a factor (exponential) per frame
    // until its time is up, then holds the end frequency.
    const double sweepFrames =
        l.sweep ? (l.sweepTime > 0 ? l.sweepTime : l.duration) * static_cast<double>(kRate) : 0.0;
    double freq = l.frequency;
    double freqStep = 0.0, freqFactor = 1.0;
    // From 880 to 110 Hz over 0.25 s at 48 kHz is 12000 frames: a step of about -0.064 Hz, or a
    // factor of about 0.99983. The ratio needs both frequencies above 0.
    if (sweepFrames > 0) {
        if (l.sweepCurve == SynthLayer::Curve::Linear)
            freqStep = (static_cast<double>(l.sweepTo) - l.frequency) / sweepFrames;
        else
            freqFactor = std::pow(static_cast<double>(l.sweepTo) / l.frequency, 1.0 / sweepFrames);
    }
    // Vibrato: 2^(semitones / 12) by its second-order series (the depth is at most 2
    // semitones, where the error is under half a cent).
    const bool vibrato = l.vibratoRate > 0 && l.vibratoDepth > 0;
    const double lfoStep = l.vibratoRate / static_cast<double>(kRate);
    const double lfoDepth = l.vibratoDepth / 12.0 * 0.69314718055994531;
    double lfoPhase = 0.0;

    for (size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) * (1.0 / kRate);
        double s;
        if (l.type == SynthLayer::Type::Noise) {
            s = noise.Next(l.noise);
        } else {
            // Takes this frame's frequency before the sweep moves on, so frame 0 sounds at the
            // start frequency. Vibrato then bends only this copy and never builds up in freq.
            double f = freq;
            if (sweepFrames > 0) {
                if (static_cast<double>(i + 1) < sweepFrames)
                    freq = freqStep != 0.0 ? freq + freqStep : freq * freqFactor;
                else
                    freq = l.sweepTo;
            }
            if (vibrato) {
                double depth = lfoDepth;
                if (l.vibratoDelay > 0)
                    depth *= std::min(1.0, t / l.vibratoDelay);
                const double y = depth * Sine01(lfoPhase);
                f *= 1.0 + y + 0.5 * y * y;
                // The rate is at most 40 Hz, so the phase moves far less than one turn per frame
                // and a single subtraction keeps it in the range Sine01 needs.
                lfoPhase += lfoStep;
                if (lfoPhase >= 1.0)
                    lfoPhase -= 1.0;
            }
            const double dt = f * (1.0 / kRate);
            s = Oscillator(l.wave, phase, dt, l.duty);
            phase += dt;
            if (phase >= 1.0)
                phase -= std::floor(phase);
        }
        if (l.drive > 0)
            s = l.driveMix * std::tanh(l.drive * s) * driveNorm + (1.0 - l.driveMix) * s;
        if (filtered) {
            // Recomputing the sine and cosine only every 16 frames keeps the sweep cheap. Frame 0
            // uses the starting cutoff, as the glide is applied after Set.
            if (cutoffSweep && i % kCutoffEvery == 0) {
                filter.Set(l.filter, cutoff, l.q);
                cutoff *= cutoffFactor;
            }
            s = filter.Run(s);
        }
        // Scaling after the filter means the envelope also fades the filter's own ringing.
        s *= envelope(t) * l.gain;
        // Samples are interleaved: stereo frame 10 lands at 20 and 21. A mono clip ignores pan.
        size_t at = (start + i) * static_cast<size_t>(channels);
        if (channels == 1) {
            out[at] += static_cast<float>(s);
        } else {
            out[at] += static_cast<float>(s) * left;
            out[at + 1] += static_cast<float>(s) * right;
        }
    }
}

} // namespace

SoundRecipe ParseSoundRecipe(const DataObject& o, std::string name) {
    SoundRecipe r;
    r.name = std::move(name);
    r.duration = o.Float("duration", 0.001f, 60.0f, -1.0f);
    r.gain = o.Float("gain", 0.0f, 8.0f, 1.0f);
    r.normalize = o.Bool("normalize", false);
    r.channels = o.Int("channels", 1, 2, 1);
    r.seed = static_cast<uint32_t>(o.Int("seed", 0, 2147483647, 1));
    DataObject layers = o.Array("layers");
    // Checked before the reserve and the loop, so an empty or oversized list is reported under its
    // own key.
    if (layers.Size() < 1 || layers.Size() > 64)
        o.Fail("layers", "1 to 64 layers");
    r.layers.reserve(layers.Size());
    for (size_t i = 0; i < layers.Size(); ++i)
        r.layers.push_back(ParseLayer(layers.At(i)));
    o.Finish();
    return r;
}

std::vector<SoundRecipe> ParseSoundRecipes(const DataObject& root) {
    DataObject sounds = root.Object("sounds");
    std::vector<SoundRecipe> out;
    for (const std::string& key : sounds.Keys())
        out.push_back(ParseSoundRecipe(sounds.Object(key), key));
    sounds.Finish();
    root.Finish();
    return out;
}

std::vector<SoundRecipe> LoadSoundRecipes(const std::filesystem::path& path) {
    DataFile file = DataFile::Load(path);
    // Recipes hold plain values and strings of their own, so the result does not refer back to
    // file after it goes out of scope.
    return ParseSoundRecipes(file.Root());
}

// Without a set duration the latest layer end counts: offset 0.25 plus duration 0.5 gives 0.75 s,
// or 36000 frames at 48 kHz. The result is at least 1, even for a recipe with no layers.
// Synthesize sizes its buffer from this, so the two always agree.
uint32_t SynthesizedFrames(const SoundRecipe& recipe) {
    double duration = recipe.duration;
    if (duration <= 0) {
        duration = 0;
        for (const SynthLayer& l : recipe.layers)
            duration = std::max(duration, static_cast<double>(l.offset) + l.duration);
    }
    return static_cast<uint32_t>(
        std::max<long long>(1, std::llround(duration * static_cast<double>(kRate))));
}

ClipRef Synthesize(const SoundRecipe& recipe) {
    const size_t frames = SynthesizedFrames(recipe);
    const int channels = SynthesizedChannels(recipe);
    std::vector<float> samples(frames * static_cast<size_t>(channels), 0.0f);
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        // Unsigned wraparound is intended in this mix. The layer index gives equal noise layers
        // different sequences, so reordering layers changes how a recipe sounds.
        uint32_t seed = recipe.seed * 0x9E3779B9u + static_cast<uint32_t>(i) * 0x85EBCA6Bu + 1u;
        RenderLayer(recipe.layers[i], seed, samples, channels, frames);
    }
    float scale = recipe.gain;
    if (recipe.normalize) {
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        // A peak of 0.5 with gain 1 scales by 2. Silence has no peak to divide by and stays
        // silent.
        scale = peak > 0 ? recipe.gain / peak : 0.0f;
    }
    for (float& s : samples)
        s = std::clamp(s * scale, -1.0f, 1.0f);
    return AudioClip::FromFloat(recipe.name, channels, Mixer::kSampleRate, std::move(samples));
}

SoundBank SoundBank::Load(const std::filesystem::path& path) {
    SoundBank bank;
    // The whole file is parsed before the first clip is rendered, so a bad recipe at the end stops
    // the load before any synthesis is done.
    for (const SoundRecipe& r : LoadSoundRecipes(path))
        bank.Add(Synthesize(r));
    return bank;
}

// Ignores null, and a clip whose name is already present replaces the earlier one. The name is
// copied out first, since clip is moved from in the same statement that uses the key.
void SoundBank::Add(ClipRef clip) {
    if (!clip)
        return;
    std::string name = clip->name();
    clips_[std::move(name)] = std::move(clip);
}

ClipRef SoundBank::Find(std::string_view name) const {
    // The map's transparent comparator accepts the string_view directly, so a lookup builds no
    // temporary string.
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

} // namespace engine
