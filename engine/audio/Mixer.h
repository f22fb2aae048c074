#pragma once
// The mixer: a fixed set of voices, each playing one clip at a gain and a pitch, summed into
// 48 kHz stereo float.
//
// Two sides, two threads:
//   - the control side (Play, Stop, Pause, Resume, Set*, Poll) belongs to the main thread. It
//     allocates voices, keeps the clips alive and posts commands into a lock-free queue.
//   - Render belongs to the audio thread (the device callback; with no device, the main thread
//     calls it through AudioModule). It applies the queued commands, owns every voice's
//     playing state and posts back each voice it has finished with. It takes no lock and never
//     allocates or frees.
// Pitch resamples with linear interpolation; a looping voice interpolates across the seam
// into its first frame, so a loop cut at a period boundary plays without a click. Gain changes,
// pauses and stops fade over kRampFrames so they do not click either; a voice starts at its
// full gain (a clip's attack is the clip's own).
#include "engine/audio/AudioClip.h"
#include "engine/audio/SpscQueue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A voice as the control side knows it. Stale ids (their voice finished and was reused) are
// recognised by a generation count and ignored by every call.
struct VoiceId {
    uint32_t value = 0;
    bool valid() const { return value != 0; }
    bool operator==(const VoiceId&) const = default;
};

class Mixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kRampFrames = 64; // 1.3 ms: long enough to be click-free
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 3.0f;

    struct Config {
        int voices = 64;
        int commandCapacity = 4096;
    };
    struct PlayParams {
        float gain = 1.0f;  // the voice's volume (0 while muted: it goes on playing silently)
        float pitch = 1.0f; // clamped to kMinPitch..kMaxPitch
        bool loop = false;
    };

    explicit Mixer(Config config);
    Mixer() : Mixer(Config{}) {}
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- control side: main thread only ---

    // Starts clip from its first frame. Invalid id (nothing plays) when clip is null or empty,
    // every voice is taken or the command queue is full.
    VoiceId Play(ClipRef clip, const PlayParams& params);
    // Fades the voice out and frees it; its id is no longer active from this call on.
    void Stop(VoiceId id);
    // Fades out and holds the position; Resume fades back in from there.
    void Pause(VoiceId id);
    void Resume(VoiceId id);
    void SetGain(VoiceId id, float gain);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void StopAll();
    // Playing or paused, as far as the control side knows: a voice that reached its end stops
    // being active at the first Poll after the audio side finished it.
    bool IsActive(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    // Volume applied to the sum, 0..1 (clamped), faded like a voice's gain.
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }
    // Takes back the voices the audio side has finished: they become free and drop their clip.
    // Call once per frame (AudioModule does).
    void Poll();

    int activeVoiceCount() const;
    int voiceCount() const { return static_cast<int>(slots_.size()); }
    // Commands lost to a full queue: should stay 0. Plays refused for want of a voice.
    // Both are logged at the 1st, 2nd, 4th, 8th... occurrence.
    uint64_t droppedCommands() const { return dropped_; }
    uint64_t refusedPlays() const { return refused_; }
    // Frames the audio side has rendered so far (readable from any thread).
    uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }

    // --- audio side: one thread at a time (the device callback, or the main thread) ---

    // Applies queued commands, then writes frames × 2 interleaved floats to out (overwriting
    // it), clamped to -1..1. out == nullptr advances every voice by the same frames without
    // computing samples: the silent clock of a run with no device.
    void Render(float* out, int frames);

private:
    enum class SlotState : uint8_t { Free, Playing, Paused, Releasing };
    struct Slot {
        ClipRef clip;
        uint16_t generation = 0;
        SlotState state = SlotState::Free;
    };
    enum class CommandType : uint8_t { Play, Stop, Pause, Resume, Gain, Step, Loop, Master };
    struct Command {
        const AudioClip* clip;
        uint64_t step;
        float value;
        uint16_t index;
        uint16_t generation;
        CommandType type;
        bool loop;
    };
    struct Released {
        uint16_t index;
        uint16_t generation;
    };
    enum class VoiceState : uint8_t { Idle, Playing, Pausing, Paused, Stopping };
    struct Voice {
        const void* data = nullptr;
        uint64_t pos = 0;   // 32.32 fixed-point frame position
        uint64_t step = 0;  // 32.32 frames of the clip per output frame
        uint64_t endFp = 0; // frames << 32
        uint32_t frames = 0;
        float volume = 0; // gain while sounding
        float gain = 0;   // current gain
        float gainStep = 0;
        int rampLeft = 0;
        uint16_t generation = 0;
        uint8_t channels = 1;
        SampleFormat format = SampleFormat::Float32;
        VoiceState state = VoiceState::Idle;
        bool loop = false;
    };

    Slot* Find(VoiceId id);
    const Slot* Find(VoiceId id) const;
    bool Send(const Command& c);
    static uint64_t StepFor(const AudioClip& clip, float pitch);

    void Apply(const Command& c);
    void StartRamp(Voice& v, float target);
    void Finish(Voice& v, uint16_t index);
    void RenderBlock(float* out, int frames);
    // Mixes (or, with out == nullptr, advances) up to n frames of v; returns how many frames
    // it produced before a non-looping clip ran out.
    int Span(Voice& v, float* out, int n, float g, float gstep);

    // control side
    std::vector<Slot> slots_;
    std::vector<uint16_t> freeSlots_;
    float master_ = 1.0f;
    uint64_t dropped_ = 0;
    uint64_t refused_ = 0;

    // shared
    SpscQueue<Command> commands_;
    SpscQueue<Released> released_;
    std::atomic<uint64_t> framesRendered_{0};

    // audio side
    std::unique_ptr<Voice[]> voices_;
    int voiceCount_ = 0;
    float masterGain_ = 1.0f;
    float masterTarget_ = 1.0f;
    float masterStep_ = 0;
    int masterRampLeft_ = 0;
};

} // namespace engine
