#pragma once
// An output that pulls samples from a Mixer on its own thread (platform/sdl/SdlAudio). The
// engine only knows this interface; with none attached, AudioModule runs the mixer silently.
#include <string>

namespace engine {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the device and starts calling mixer.Render (48 kHz stereo float) from the device's
    // thread. False, with the reason in *error, when there is no usable device.
    virtual bool Start(Mixer& mixer, std::string* error) = 0;
    // Stops the callbacks; after it returns the mixer is no longer touched by the device.
    virtual void Stop() = 0;
    // What is playing, for the log ("pulseaudio: Built-in Audio").
    virtual std::string Describe() const = 0;
};

} // namespace engine
