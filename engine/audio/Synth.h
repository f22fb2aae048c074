#pragma once
// The sound synthesiser: builds clips at load from small recipes, so no audio file ships.
//
// A recipe is a sum of layers, each placed at an offset in the clip. A layer's signal goes
//   source (noise or tone, with an optional pitch sweep) → distortion → filter → envelope
//   → gain (and pan, in a stereo clip).
// Recipes live in assets/data JSON files:
//   { "version": 1,
//     "sounds": {
//       "zap": { "layers": [
//         { "type": "tone", "wave": "square", "frequency": 880, "duration": 0.25,
//           "sweep": { "to": 110, "curve": "exponential" },
//           "envelope": { "attack": 0.005, "decay": 0.05, "sustain": 0.5, "release": 0.1 },
//           "filter": { "type": "lowpass", "cutoff": 4000 } } ] } } }
// Keys (all seconds and Hz; every key but "type" and "frequency" is optional):
//   sound: duration (default: the end of the last layer), gain (1), normalize (false: when
//          true the peak is scaled to gain), channels (1 or 2), seed (noise; default 1),
//          layers (1..64).
//   layer: type "noise" | "tone"; offset (0), duration (0.5), gain (1), pan (-1..1, 0);
//          noise: color "white" | "pink" | "brown" (white);
//          tone: wave "sine" | "square" | "saw" | "triangle" (sine), frequency, duty (square
//          only, 0.5), sweep { to, time (the layer's duration), curve "linear" |
//          "exponential" (exponential) };
//          vibrato { rate (5.5), depth (semitones, 0.3; at most 2), delay (0: faded in over
//          this many seconds) } (tone only);
//          envelope { attack (0.002), decay (0), sustain (1), release (0.01), curve "linear"
//          | "exponential" (linear: the decay and release fall as a cube, the way struck and
//          plucked sounds die away) }: ADSR, released so that it reaches 0 at the layer's end;
//          filter { type "lowpass" | "highpass" | "bandpass", cutoff, cutoffEnd (cutoff: a
//          sweep over the layer), q (0.707) };
//          distortion { drive (1..100), mix (1) }: tanh soft clipping.
// Anything else, a wrong type or a value out of range is a DataError naming the file and key.
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataObject;

struct SynthEnvelope {
    float attack = 0.002f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;
    bool exponential = false;
};

struct SynthLayer {
    enum class Type { Noise, Tone };
    enum class Noise { White, Pink, Brown };
    enum class Wave { Sine, Square, Saw, Triangle };
    enum class Curve { Linear, Exponential };
    enum class Filter { None, LowPass, HighPass, BandPass };

    Type type = Type::Tone;
    float offset = 0.0f;
    float duration = 0.5f;
    float gain = 1.0f;
    float pan = 0.0f;
    Noise noise = Noise::White;
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    float duty = 0.5f;
    bool sweep = false;
    float sweepTo = 440.0f;
    float sweepTime = -1.0f; // < 0: the layer's duration
    Curve sweepCurve = Curve::Exponential;
    float vibratoRate = 0.0f;  // Hz; 0: none
    float vibratoDepth = 0.0f; // semitones
    float vibratoDelay = 0.0f;
    SynthEnvelope envelope;
    Filter filter = Filter::None;
    float cutoff = 1000.0f;
    float cutoffEnd = -1.0f; // < 0: no sweep
    float q = 0.707f;
    float drive = 0.0f; // 0: no distortion
    float driveMix = 1.0f;
};

struct SoundRecipe {
    std::string name;
    float duration = -1.0f; // < 0: the end of the last layer
    float gain = 1.0f;
    bool normalize = false;
    int channels = 1;
    uint32_t seed = 1;
    std::vector<SynthLayer> layers;
};

// Reads one recipe object (a value of "sounds"), strictly.
SoundRecipe ParseSoundRecipe(const DataObject& obj, std::string name);
// Reads a recipe file: { "version": 1, "sounds": { name: recipe, ... } }.
std::vector<SoundRecipe> ParseSoundRecipes(const DataObject& root);
std::vector<SoundRecipe> LoadSoundRecipes(const std::filesystem::path& path);

// 48 kHz float clip named after the recipe; deterministic for a recipe (noise from its seed).
// Samples are clamped to -1..1.
ClipRef Synthesize(const SoundRecipe& recipe);
// Frames and channels Synthesize gives the recipe, without rendering it.
uint32_t SynthesizedFrames(const SoundRecipe& recipe);
inline int SynthesizedChannels(const SoundRecipe& recipe) {
    return recipe.channels == 2 ? 2 : 1;
}

// Clips by name, synthesised from a recipe file at load.
class SoundBank {
public:
    static SoundBank Load(const std::filesystem::path& path);
    void Add(ClipRef clip);
    // Null when the bank has no such sound.
    ClipRef Find(std::string_view name) const;
    size_t size() const { return clips_.size(); }

private:
    std::map<std::string, ClipRef, std::less<>> clips_;
};

} // namespace engine
