#pragma once
// The SDL audio device feeding the engine's mixer: 48 kHz stereo float, pulled from SDL's
// audio thread (SDL converts if the hardware wants another format or rate).
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioModule.h"

#include <cstdint>
#include <string>

namespace platform {

class SdlAudioDevice : public engine::AudioDevice {
public:
    // bufferFrames: frames per callback (latency ≈ bufferFrames / 48000 s per buffer).
    explicit SdlAudioDevice(int bufferFrames = 512) : bufferFrames_(bufferFrames) {}
    ~SdlAudioDevice() override;

    // Initialises SDL's audio subsystem and opens the default output. False with the reason
    // (no driver, no device) when nothing can play.
    bool Start(engine::Mixer& mixer, std::string* error) override;
    void Stop() override;
    std::string Describe() const override { return description_; }

private:
    static void Callback(void* user, uint8_t* stream, int len);
    int bufferFrames_;
    uint32_t device_ = 0;
    bool subsystem_ = false;
    engine::Mixer* mixer_ = nullptr;
    std::string description_;
};

// Plays what the audio module mixes on the main thread (its headless clock) through an SDL
// queue, so the game's view of its sounds follows frame time alone: recorded runs replay the
// same. Costs a frame or two of latency.
class SdlQueuedAudio {
public:
    ~SdlQueuedAudio();
    // False (silent, nothing attached) when no output device opens.
    bool Start(engine::AudioModule& audio);
    void Stop(engine::AudioModule& audio);

private:
    void Push(const float* stereo, int frames);
    uint32_t device_ = 0;
    bool subsystem_ = false;
};

} // namespace platform
