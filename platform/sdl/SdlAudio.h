#pragma once
// The SDL audio device feeding the engine's mixer: 48 kHz stereo float, pulled from SDL's
// audio thread (SDL converts if the hardware wants another format or rate).
#include "engine/audio/AudioDevice.h"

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

} // namespace platform
