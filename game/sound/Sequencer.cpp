/*
 * Turns music data into note lists and renders a song as a stereo 16-bit loop without a seam.
 * Instruments are parsed first, since a track's instrument decides how its patterns are read.
 * Patterns become tokens, one per step, and the track's sequence lays these out as notes with an
 * absolute step and a length in steps. Rendering synthesises the notes, mixes them into a float
 * loop and an echo send, runs the echo and only then scales to the song's peak. Sound that runs
 * past the end is wrapped to the start. Parsing counts on Fail not returning: the code after a
 * failed check uses the value as if it were good.
 */
#include "game/sound/Sequencer.h"

#include "engine/Data.h"
#include "engine/Error.h"
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace game {

namespace {

constexpr int kRate = engine::Mixer::kSampleRate;
// The size of Token's note array. The error text in ParsePitchedPattern spells the number out, so
// the two must change together.
constexpr int kMaxChord = 6;

// One step of a pattern. Only Notes has a count above zero; a drum hit has count 1 and leaves midi
// at 0, because RenderSong ignores the pitch of an unpitched instrument.
struct Token {
    enum Kind : uint8_t { Rest, Hold, Notes } kind = Rest;
    int count = 0;
    int midi[kMaxChord] = {};
    float velocity = 1.0f;
};

// "C4", "F#2", "Bb3", "C-1": MIDI number, or -1.
int ParseNote(std::string_view s) {
    // Semitones above C. Octaves start at C, so A and B, first in this table, have the highest
    // values.
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G')
        return -1;
    int semi = kSemis[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#')
        ++semi, ++i;
    else if (s[i] == 'b')
        --semi, ++i;
    // An accidental may have used up the text ("C#"), so the index is checked before reading.
    bool negative = i < s.size() && s[i] == '-';
    if (negative)
        ++i;
    // Exactly one digit must be left: "C10" fails, and "C#" fails on the length test before s[i]
    // is read.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9')
        return -1;
    int octave = (s[i] - '0') * (negative ? -1 : 1);
    // A4 gives 12 * 5 + 9 = 69 and C-1 gives 0. A flat or sharp may cross the octave: Cb4 is 59,
    // the same as B3. G9 is the highest note that passes, at 127.
    int midi = 12 * (octave + 1) + semi;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

// Takes a step counted from 0 and shows it counted from 1.
std::string StepError(size_t step, std::string_view token, std::string_view what) {
    return "step " + std::to_string(step + 1) + ": \"" + std::string(token) + "\" " +
           std::string(what);
}

// Blanks separate the steps. The transposition is applied here, so the notes of a track already
// hold their final pitch.
std::vector<Token> ParsePitchedPattern(const engine::DataObject& patterns, const std::string& key,
                                       int transpose) {
    std::string text = patterns.String(key);
    std::vector<Token> out;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n') {
            ++pos;
            continue;
        }
        size_t end = text.find_first_of(" \t\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view tok(text.data() + pos, end - pos);
        pos = end;
        Token t;
        if (tok == ".") {
            t.kind = Token::Rest;
        } else if (tok == "-") {
            t.kind = Token::Hold;
        } else {
            t.kind = Token::Notes;
            std::string_view body = tok;
            // The token has at least one character, as pos stood on a non-blank. A lone "!" leaves
            // an empty body, which the loop below still visits once and rejects as a note.
            if (body.back() == '!') {
                t.velocity = 1.3f;
                body.remove_suffix(1);
            }
            size_t from = 0;
            // The "<=" lets an empty last piece through to ParseNote, so "C4+" is an error instead
            // of passing as C4.
            while (from <= body.size()) {
                size_t plus = body.find('+', from);
                std::string_view one = body.substr(
                    from, plus == std::string_view::npos ? body.size() - from : plus - from);
                int midi = ParseNote(one);
                // The untransposed value needs its own test: a failed parse (-1) moved up by 12
                // would be 11, which looks like a valid note.
                if (midi < 0 || midi + transpose < 0 || midi + transpose > 127)
                    patterns.Fail(key, StepError(out.size(), tok,
                                                 "is not a note (like C4, F#2, Bb3), a chord "
                                                 "(D3+F3+A3), \".\" or \"-\""));
                // Checked before the write, so a seventh note cannot run past the array.
                if (t.count == kMaxChord)
                    patterns.Fail(key, StepError(out.size(), tok, "has more than 6 notes"));
                t.midi[t.count++] = midi + transpose;
                if (plus == std::string_view::npos)
                    break;
                from = plus + 1;
            }
        }
        out.push_back(t);
    }
    if (out.empty())
        patterns.Fail(key, "expected at least one step");
    return out;
}

// Each character is a step and spaces only group them: "x..x o.." is 7 steps. Tabs and line breaks
// are errors here, unlike in pitched patterns, and there is no hold.
std::vector<Token> ParseDrumPattern(const engine::DataObject& patterns, const std::string& key) {
    std::string text = patterns.String(key);
    std::vector<Token> out;
    for (char c : text) {
        if (c == ' ')
            continue;
        Token t;
        if (c == 'x' || c == 'o') {
            t.kind = Token::Notes;
            t.count = 1;
            t.velocity = c == 'x' ? 1.0f : 0.5f;
        } else if (c != '.') {
            patterns.Fail(key, StepError(out.size(), std::string_view(&c, 1),
                                         "is not \"x\" (hit), \"o\" (soft hit) or \".\" (rest)"));
        }
        out.push_back(t);
    }
    if (out.empty())
        patterns.Fail(key, "expected at least one step");
    return out;
}

// Reads one track and flattens its patterns into notes. The songSteps argument is the length that
// the sequence must fill exactly.
MusicTrack ParseTrack(const engine::DataObject& t, const MusicBook& book, int songSteps) {
    MusicTrack track;
    track.instrument = t.String("instrument");
    auto inst = book.instruments.find(track.instrument);
    if (inst == book.instruments.end()) {
        std::string names;
        for (const auto& [name, _] : book.instruments)
            names += (names.empty() ? "" : ", ") + ("\"" + name + "\"");
        t.Fail("instrument", "one of the instruments: " + names);
    }
    const bool pitched = inst->second.pitched;
    track.gain = t.Float("gain", 0.0f, 4.0f, 1.0f);
    track.pan = t.Float("pan", -1.0f, 1.0f, 0.0f);
    track.echo = t.Float("echo", 0.0f, 1.0f, 0.0f);
    int transpose = 0;
    if (pitched) {
        transpose = t.Int("transpose", -48, 48, 0);
        track.gate = t.Float("gate", 0.05f, 1.0f, 0.9f);
    }

    engine::DataObject patterns = t.Object("patterns");
    std::map<std::string, std::vector<Token>, std::less<>> parsed;
    for (const std::string& key : patterns.Keys())
        parsed[key] = pitched ? ParsePitchedPattern(patterns, key, transpose)
                              : ParseDrumPattern(patterns, key);
    patterns.Finish();

    engine::DataObject seq = t.Array("sequence");
    if (seq.Size() < 1 || seq.Size() > 1024)
        t.Fail("sequence", "1 to 1024 pattern names");
    // Points into parsed, which is not changed from here on, so a pattern used many times is
    // stored once.
    std::vector<std::pair<const std::vector<Token>*, std::string>> order;
    int total = 0;
    for (size_t i = 0; i < seq.Size(); ++i) {
        engine::DataObject e = seq.At(i);
        if (!e.IsString())
            e.Fail({}, "expected a pattern name");
        std::string name = e.AsString();
        auto it = parsed.find(name);
        if (it == parsed.end())
            e.Fail({}, "\"" + name + "\" is not one of this track's patterns");
        order.emplace_back(&it->second, name);
        total += static_cast<int>(it->second.size());
    }
    // An exact match keeps each note's step below songSteps, so it starts inside the loop. A song
    // of 32 steps can take two patterns of 16, or one of them named twice.
    if (total != songSteps)
        t.Fail("sequence", "patterns adding up to " + std::to_string(songSteps) +
                               " steps (bars x beatsPerBar x stepsPerBeat), got " +
                               std::to_string(total));
    t.Finish();

    // Notes over the whole loop; a hold lengthens every note of the chord before it.
    int step = 0;
    // Kept outside the pattern loop, so a pattern that begins with "-" lengthens the last chord of
    // the pattern before it. "C4+E4 - - ." gives two notes at step 0, each of length 3.
    size_t open = 0, openEnd = 0; // the notes a hold extends: [open, openEnd)
    for (const auto& [tokens, name] : order) {
        for (size_t k = 0; k < tokens->size(); ++k, ++step) {
            const Token& tok = (*tokens)[k];
            if (tok.kind == Token::Hold) {
                if (open == openEnd)
                    patterns.Fail(name, StepError(k, "-",
                                                  "holds no note (a rest or the loop "
                                                  "start comes before it)"));
                for (size_t n = open; n < openEnd; ++n)
                    ++track.notes[n].length;
                continue;
            }
            // Closes the previous chord. A rest leaves this range empty, which is how a following
            // hold is found to have nothing to extend.
            open = openEnd = track.notes.size();
            if (tok.kind == Token::Rest)
                continue;
            for (int c = 0; c < tok.count; ++c)
                track.notes.push_back({step, 1, tok.midi[c], tok.velocity});
            openEnd = track.notes.size();
        }
    }
    return track;
}

// The timing fields must be read before the tracks, because ParseTrack checks each sequence
// against song.steps().
MusicSong ParseSong(const engine::DataObject& s, std::string name, const MusicBook& book) {
    MusicSong song;
    song.name = std::move(name);
    song.tempo = s.Float("tempo", 30.0f, 300.0f);
    song.bars = s.Int("bars", 1, 256);
    song.beatsPerBar = s.Int("beatsPerBar", 1, 16, 4);
    song.stepsPerBeat = s.Int("stepsPerBeat", 1, 8, 4);
    // At most half a step, so a delayed odd step still comes before the next even one.
    song.swing = s.Float("swing", 0.0f, 0.5f, 0.0f);
    song.peak = s.Float("peak", 0.05f, 1.0f, 0.8f);
    if (s.Has("echo")) {
        engine::DataObject e = s.Object("echo");
        // RenderSong takes a step count above zero as the sign that the song has an echo, so zero
        // is not accepted here.
        song.echo.steps = e.Int("steps", 1, 64);
        // Staying below 1 makes the repeats die away instead of building up.
        song.echo.feedback = e.Float("feedback", 0.0f, 0.9f, song.echo.feedback);
        song.echo.mix = e.Float("mix", 0.0f, 1.0f, song.echo.mix);
        song.echo.damp = e.Float("damp", 200.0f, 20000.0f, song.echo.damp);
        song.echo.pingpong = e.Bool("pingpong", true);
        e.Finish();
    }
    engine::DataObject tracks = s.Array("tracks");
    if (tracks.Size() < 1 || tracks.Size() > 32)
        s.Fail("tracks", "1 to 32 tracks");
    for (size_t i = 0; i < tracks.Size(); ++i)
        song.tracks.push_back(ParseTrack(tracks.At(i), book, song.steps()));
    s.Finish();
    return song;
}

// --- rendering ---

// Adds a mono or stereo note clip into a stereo loop at frame `at`, wrapping at the end.
void MixWrapped(std::vector<float>& loop, size_t frames, size_t at, const engine::AudioClip& clip,
                float gl, float gr) {
    const float* src = clip.floatData();
    const size_t n = clip.frames();
    const bool stereo = clip.channels() == 2;
    size_t done = 0;
    // Needs frames above zero, which SongFrames ensures. Without the wrap, frames - at could
    // underflow and the span would overrun the loop.
    at %= frames;
    // With a loop of 100 frames, a 30-frame clip at 90 is added as 10 frames at the end and 20 at
    // the start. A clip longer than the loop goes round more than once.
    while (done < n) {
        size_t span = std::min(n - done, frames - at);
        float* out = loop.data() + at * 2;
        if (stereo) {
            const float* in = src + done * 2;
            for (size_t i = 0; i < span; ++i) {
                out[2 * i] += in[2 * i] * gl;
                out[2 * i + 1] += in[2 * i + 1] * gr;
            }
        } else {
            const float* in = src + done;
            for (size_t i = 0; i < span; ++i) {
                out[2 * i] += in[i] * gl;
                out[2 * i + 1] += in[i] * gr;
            }
        }
        done += span;
        at = 0;
    }
}

// Synthesising at 48 kHz / k is synthesising at 48 kHz with every frequency k times higher and
// every time k times shorter.
void SlowDown(engine::SoundRecipe& r, float k) {
    if (r.duration > 0)
        r.duration /= k;
    // With k = 2, a one-second 440 Hz tone becomes half a second at 880 Hz. Its 24000 frames are
    // stretched to 48000 by Upsample, which restores both length and pitch.
    for (engine::SynthLayer& l : r.layers) {
        l.offset /= k;
        l.duration /= k;
        l.frequency *= k;
        l.sweepTo *= k;
        if (l.sweepTime > 0)
            l.sweepTime /= k;
        l.vibratoRate *= k;
        l.vibratoDelay /= k;
        l.envelope.attack /= k;
        l.envelope.decay /= k;
        l.envelope.release /= k;
        l.cutoff *= k;
        if (l.cutoffEnd > 0)
            l.cutoffEnd *= k;
    }
}

// A clip made at 48 kHz / k, brought to 48 kHz by cubic (Catmull-Rom) interpolation.
engine::ClipRef Upsample(const engine::AudioClip& low, int k) {
    const size_t ch = static_cast<size_t>(low.channels());
    const size_t n = low.frames();
    const size_t uk = static_cast<size_t>(k);
    // Weights of the four neighbours for each of the k output frames between two inputs.
    float w[4][4];
    // The table has room for k up to 4, the limit ParseMusic sets through the instrument's rate.
    // At p = 0 the weights are 0, 1, 0, 0, so input frames pass unchanged; halfway (k = 2, p = 1)
    // they are -0.0625, 0.5625, 0.5625, -0.0625.
    for (size_t p = 0; p < uk; ++p) {
        const float t = static_cast<float>(p) / static_cast<float>(k), t2 = t * t, t3 = t2 * t;
        w[p][0] = 0.5f * (-t3 + 2 * t2 - t);
        w[p][1] = 0.5f * (3 * t3 - 5 * t2 + 2);
        w[p][2] = 0.5f * (-3 * t3 + 4 * t2 + t);
        w[p][3] = 0.5f * (t3 - t2);
    }
    std::vector<float> out(n * uk * ch);
    std::vector<float> pad(n + 3);
    for (size_t c = 0; c < ch; ++c) {
        // One channel with a silent frame before and two after: no edge cases in the loop.
        const float* src = low.floatData() + c;
        pad[0] = pad[n + 1] = pad[n + 2] = 0.0f;
        for (size_t i = 0; i < n; ++i)
            pad[i + 1] = src[i * ch];
        // The last frame reads up to pad[n + 2], the final element.
        for (size_t i = 0; i < n; ++i) {
            const float* x = pad.data() + i; // x[1] is frame i
            float* o = out.data() + i * uk * ch + c;
            for (size_t p = 0; p < uk; ++p)
                o[p * ch] = w[p][0] * x[0] + w[p][1] * x[1] + w[p][2] * x[2] + w[p][3] * x[3];
        }
    }
    return engine::AudioClip::FromFloat(low.name(), static_cast<int>(ch), kRate, std::move(out));
}

// Works on a copy of the recipe, so the instrument stays as parsed. For an unpitched instrument
// midi and gateSeconds have no effect.
engine::ClipRef RenderNote(const MusicInstrument& inst, int midi, double gateSeconds) {
    engine::SoundRecipe r = inst.sound;
    if (inst.pitched) {
        // The recipe is taken to be written for A4 (69), where the ratio is 1; note 57 gives 0.5,
        // an octave lower. Only Tone layers follow the pitch.
        const float ratio = static_cast<float>(std::exp2((midi - 69) / 12.0));
        for (engine::SynthLayer& l : r.layers) {
            if (l.type == engine::SynthLayer::Type::Tone) {
                l.frequency = std::min(20000.0f, l.frequency * ratio);
                l.sweepTo = std::min(20000.0f, l.sweepTo * ratio);
            }
            // A layer lasts until the gate closes, counted from its own offset, plus its release:
            // a gate of 0.5 s, offset 0.1 and release 0.2 give 0.6 s. The 5 ms floor covers a
            // layer whose offset lies beyond the gate.
            if (inst.sustain)
                l.duration = static_cast<float>(std::max(0.005, gateSeconds - l.offset)) +
                             l.envelope.release;
        }
        if (inst.sustain)
            r.duration = -1.0f;
    }
    const int k = kRate / inst.rate;
    if (k == 1)
        return engine::Synthesize(r);
    // Comes after pitch and gate are set, as those are in real hertz and seconds and must be
    // scaled with the rest.
    SlowDown(r, static_cast<float>(k));
    return Upsample(*engine::Synthesize(r), k);
}

// The echo, run round the loop: a warm-up pass over the loop's end fills the delay lines the
// way the previous repeat would, then the kept pass adds the echoes.
void ApplyEcho(const MusicEcho& echo, double stepSeconds, const std::vector<float>& send,
               std::vector<float>& loop, size_t frames) {
    // The delay lines are rings of this many frames: 3 steps of 0.125 s make 18000. At least one
    // frame keeps the ring from being empty.
    const size_t delay =
        std::max<size_t>(1, static_cast<size_t>(std::llround(echo.steps * stepSeconds * kRate)));
    std::vector<float> dl(delay, 0.0f), dr(delay, 0.0f);
    // One-pole low-pass coefficient for a cutoff of damp hertz: about 0.03 at 200 Hz, which dulls
    // strongly, and about 0.93 at 20000 Hz.
    const float a = 1.0f - std::exp(-2.0f * 3.14159265f * echo.damp / kRate);
    float lpL = 0, lpR = 0;
    size_t p = 0;
    // Eight seconds, or the whole loop if that is shorter. A 30-second loop starts at second 22,
    // runs to the end and then plays once from frame 0.
    const size_t warm = std::min(frames, static_cast<size_t>(8 * kRate));
    size_t n = frames - warm;
    for (size_t k = 0; k < warm + frames; ++k, ++n) {
        if (n == frames)
            n = 0;
        const float inL = send[2 * n], inR = send[2 * n + 1];
        // Read before the slot is overwritten below: it holds what went in one delay ago. The
        // filter sits only in the feedback path, so the first echo is undamped and later repeats
        // lose more treble.
        const float outL = dl[p], outR = dr[p];
        lpL += a * (outL - lpL);
        lpR += a * (outR - lpR);
        // Both sides enter the left line as mono and each line feeds the other, so the echoes go
        // left, right, left.
        if (echo.pingpong) {
            dl[p] = 0.5f * (inL + inR) + echo.feedback * lpR;
            dr[p] = echo.feedback * lpL;
        } else {
            dl[p] = inL + echo.feedback * lpL;
            dr[p] = inR + echo.feedback * lpR;
        }
        if (++p == delay)
            p = 0;
        if (k >= warm) {
            loop[2 * n] += echo.mix * outL;
            loop[2 * n + 1] += echo.mix * outR;
        }
    }
}

} // namespace

// A linear search that returns null for an unknown name. The pointer refers into songs and is good
// only while that vector is unchanged.
const MusicSong* MusicBook::Find(std::string_view name) const {
    for (const MusicSong& s : songs)
        if (s.name == name)
            return &s;
    return nullptr;
}

MusicBook ParseMusic(const engine::DataObject& root) {
    MusicBook book;
    engine::DataObject instruments = root.Object("instruments");
    for (const std::string& key : instruments.Keys()) {
        engine::DataObject o = instruments.Object(key);
        MusicInstrument inst;
        inst.sound = engine::ParseSoundRecipe(o.Object("sound"), key);
        inst.pitched = o.Bool("pitched", true);
        inst.rate = o.Int("rate", 12000, 48000, 48000);
        // The rate must divide 48000 evenly, because RenderNote stretches by a whole factor: 16000
        // gives 3, while 32000 leaves a remainder and fails.
        if (kRate % inst.rate != 0 || kRate / inst.rate > 4)
            o.Fail("rate", "one of 48000, 24000, 16000, 12000");
        // The key is read only for pitched instruments; the others never sustain, so their hits
        // play the recipe at its own length.
        inst.sustain = inst.pitched && o.Bool("sustain", true);
        o.Finish();
        book.instruments[key] = std::move(inst);
    }
    instruments.Finish();
    engine::DataObject songs = root.Object("songs");
    for (const std::string& key : songs.Keys())
        book.songs.push_back(ParseSong(songs.Object(key), key, book));
    songs.Finish();
    root.Finish();
    return book;
}

MusicBook LoadMusic(const std::filesystem::path& path) {
    engine::DataFile file = engine::DataFile::Load(path);
    return ParseMusic(file.Root());
}

// At least one frame, because MixWrapped divides by this count.
uint32_t SongFrames(const MusicSong& song) {
    return static_cast<uint32_t>(std::max<long long>(1, std::llround(song.length() * kRate)));
}

engine::ClipRef RenderSong(const MusicBook& book, const MusicSong& song) {
    const double stepSeconds = song.stepSeconds();
    const size_t frames = SongFrames(song);
    std::vector<float> loop(frames * 2, 0.0f);
    std::vector<float> send;
    // Left empty when the song has no echo; the tests below rely on that.
    if (song.echo.steps > 0)
        send.assign(frames * 2, 0.0f);

    // Each distinct note is synthesised once per song and mixed in wherever it plays.
    std::map<std::tuple<const MusicInstrument*, int, long long>, engine::ClipRef> cache;
    for (const MusicTrack& track : song.tracks) {
        // Not checked, so the song must come from this same book, where ParseTrack made sure that
        // the instrument exists.
        const MusicInstrument& inst = book.instruments.find(track.instrument)->second;
        // Constant-power panning: the centre gives a factor of 1 on both sides, while full left
        // gives about 1.41 and 0.
        const double theta = (track.pan + 1.0) * 0.25 * 3.14159265358979;
        const float gl = static_cast<float>(std::sqrt(2.0) * std::cos(theta)) * track.gain;
        const float gr = static_cast<float>(std::sqrt(2.0) * std::sin(theta)) * track.gain;
        for (const MusicNote& note : track.notes) {
            double gate = inst.sustain ? note.length * stepSeconds * track.gate : 0.0;
            // The gate is keyed in whole frames, so tiny floating-point differences do not split
            // the cache: 2 steps of 0.125 s at gate 0.9 give 10800. Notes without sustain use 0
            // and share one clip whatever their length.
            long long gateKey = std::llround(gate * kRate);
            int midi = inst.pitched ? note.midi : 0;
            engine::ClipRef& clip = cache[{&inst, midi, gateKey}];
            if (!clip)
                clip = RenderNote(inst, midi, gate);
            double t = note.step * stepSeconds;
            // Swing delays odd steps only: with steps of 0.125 s and swing 0.2, step 1 starts at
            // 0.15 s, frame 7200.
            if (note.step % 2 == 1)
                t += song.swing * stepSeconds;
            const size_t at = static_cast<size_t>(std::llround(t * kRate));
            const float v = note.velocity;
            MixWrapped(loop, frames, at, *clip, gl * v, gr * v);
            if (!send.empty() && track.echo > 0)
                MixWrapped(send, frames, at, *clip, gl * v * track.echo, gr * v * track.echo);
        }
    }
    // Needs the finished send of all tracks, and must precede the peak search so that the echoes
    // count towards the level.
    if (!send.empty())
        ApplyEcho(song.echo, stepSeconds, send, loop, frames);

    float peak = 0.0f;
    for (float s : loop)
        peak = std::max(peak, std::fabs(s));
    // The float mix may go above 1. With a loudest sample of 1.6 and a song peak of 0.8 the scale
    // is 16383.5, which puts that sample at 26214. A silent song gets 0 instead of a division by
    // zero.
    const float scale = peak > 0 ? song.peak / peak * 32767.0f : 0.0f;
    std::vector<int16_t> pcm(loop.size());
    for (size_t i = 0; i < loop.size(); ++i) {
        const float v = std::clamp(loop[i] * scale, -32767.0f, 32767.0f);
        // The cast cuts towards zero, so half is added away from zero to round to the nearest
        // value.
        pcm[i] = static_cast<int16_t>(v >= 0 ? v + 0.5f : v - 0.5f);
    }
    return engine::AudioClip::FromInt16(song.name, 2, kRate, std::move(pcm));
}

} // namespace game
