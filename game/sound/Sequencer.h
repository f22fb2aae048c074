#pragma once
// The music sequencer: songs written as step patterns in assets/data/music.json, rendered at
// load into seamless looping clips (48 kHz stereo). Instruments are synthesiser recipes
// (engine/audio/Synth.h); notes ringing past the end of the loop wrap into its start, and the
// echo is run once round the loop before the kept pass, so the seam is inaudible.
//
//   { "version": 1,
//     "instruments": {
//       "bass": { "sound": { "layers": [ ... ] }, "sustain": true },
//       "kick": { "sound": { ... }, "pitched": false } },
//     "songs": {
//       "DefaultMusic": {
//         "tempo": 120, "bars": 16, "beatsPerBar": 4, "stepsPerBeat": 4, "swing": 0.1,
//         "peak": 0.8, "echo": { "steps": 3, "feedback": 0.35, "mix": 0.5, "damp": 3000 },
//         "tracks": [
//           { "instrument": "bass", "gain": 0.8, "pan": 0, "echo": 0.1, "transpose": 0,
//             "gate": 0.9, "patterns": { "A": "D2 . D3 - F2 . A2 ." }, "sequence": ["A", "A"] },
//           { "instrument": "kick", "patterns": { "A": "x... x... x... xo.." },
//             "sequence": ["A", "A"] } ] } } }
//
// instrument: sound (a recipe whose tones are written for A4 = 440 Hz: a note scales every tone
//   and sweep frequency); sustain (true: each layer lasts the note's gate plus its envelope's
//   release; false: layers keep their own durations, like a struck bell); pitched (false:
//   a drum, played at its own pitch by hit patterns); rate (48000, 24000, 16000 or 12000:
//   the rate the notes are synthesised at before they are resampled to 48 kHz; a dark pad or
//   a bass loses nothing it has at a quarter of the rate and costs a quarter as much).
// song: tempo (BPM, 30..300), bars (1..256), beatsPerBar (1..16, 4), stepsPerBeat (1..8, 4),
//   swing (0..0.5 of a step, delaying every odd step, 0), peak (0.05..1: the loop's peak is
//   scaled to it, 0.8), echo (optional: steps of delay 1..64, feedback 0..0.9, mix 0..1,
//   damp: lowpass Hz in the feedback 200..20000 (4000), pingpong (true)), tracks (1..32).
// track: instrument, gain (0..4, 1), pan (-1..1, 0), echo (send 0..1, 0), transpose (-48..48
//   semitones, 0), gate (0.05..1 of the note's length, 0.9), patterns (name → steps), sequence
//   (pattern names, 1..1024; their steps must add up to the song's bars × beatsPerBar ×
//   stepsPerBeat).
// Pitched patterns: tokens separated by spaces, one per step: a note ("C4", "F#2", "Bb3"; a
//   trailing "!" accents it), a chord ("D3+F3+A3"), "." (rest) or "-" (holds the note before,
//   across patterns too). Drum patterns: one character per step, spaces ignored: "x" (hit),
//   "o" (soft hit), "." (rest).
// Anything else, a wrong type or a value out of range is a DataError naming the file and key.
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {
class DataObject;
}

namespace game {

struct MusicInstrument {
    engine::SoundRecipe sound;
    bool sustain = true;
    bool pitched = true;
    int rate = 48000; // synthesis rate; notes are resampled to 48 kHz
};

struct MusicNote {
    int step = 0;   // first step, from the loop start
    int length = 1; // steps, holds included
    int midi = 69;  // ignored by drums
    float velocity = 1.0f;
};

struct MusicTrack {
    std::string instrument;
    float gain = 1.0f;
    float pan = 0.0f;
    float echo = 0.0f;
    float gate = 0.9f;
    std::vector<MusicNote> notes; // the whole loop, in step order
};

struct MusicEcho {
    int steps = 0; // 0: no echo
    float feedback = 0.35f;
    float mix = 0.5f;
    float damp = 4000.0f;
    bool pingpong = true;
};

struct MusicSong {
    std::string name;
    float tempo = 120.0f;
    int bars = 16;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    float swing = 0.0f;
    float peak = 0.8f;
    MusicEcho echo;
    std::vector<MusicTrack> tracks;

    int steps() const { return bars * beatsPerBar * stepsPerBeat; }
    double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    // The loop's length in seconds.
    double length() const { return steps() * stepSeconds(); }
};

struct MusicBook {
    std::map<std::string, MusicInstrument, std::less<>> instruments;
    std::vector<MusicSong> songs; // file order
    const MusicSong* Find(std::string_view name) const;
};

// Reads a music file, strictly (see above).
MusicBook ParseMusic(const engine::DataObject& root);
MusicBook LoadMusic(const std::filesystem::path& path);

// The song as a seamless loop: 48 kHz stereo 16-bit, named after the song, exactly
// song.length() long (rounded to a frame).
engine::ClipRef RenderSong(const MusicBook& book, const MusicSong& song);
// The frames of RenderSong's clip, without rendering it.
uint32_t SongFrames(const MusicSong& song);

} // namespace game
