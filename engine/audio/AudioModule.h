#pragma once
// The engine's audio: owns the mixer and decides who drives it.
//   - with a device attached, the device's thread renders and this module only collects the
//     voices that finished (at the start and end of each frame);
//   - without one (headless runs, CI, tests) the module renders on the main thread after
//     LateUpdate, advancing the voices by the frame's unscaled delta. Samples are computed only
//     when a headless sink wants them; otherwise the voices just advance on the same clock, so
//     a source plays for its clip's length divided by its pitch either way.
// Audio runs on unscaled time: a time scale of 0 does not stop it (the game pauses its sources
// itself).
#include "engine/Delegate.h"
#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

#include <memory>

namespace engine {

class AudioModule : public EngineModule {
public:
    explicit AudioModule(Engine& engine, Mixer::Config config = {});
    ~AudioModule() override;

    // The engine's audio module; adds a silent one if there is none yet. Add the module when
    // the engine is set up (app, test harness); the fallback is for engines that did not.
    // Never call it from inside another module's hook (adding a module there is unsafe).
    static AudioModule& For(Engine& engine);

    Mixer& mixer() { return mixer_; }
    // Hands the mixer to device. On failure (logged) the module stays silent and headless.
    bool AttachDevice(std::unique_ptr<AudioDevice> device);
    // Stops the device (if any); the module goes back to rendering silently itself.
    void DetachDevice();
    bool hasDevice() const { return device_ != nullptr; }

    // Headless only: receives each frame's rendered samples (frames × 2 interleaved floats,
    // valid during the call). Used to record what a headless run sounds like; empty to stop.
    using Sink = Delegate<void(const float* stereo, int frames)>;
    void SetHeadlessSink(Sink sink);

    void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }
    float masterVolume() const { return mixer_.masterVolume(); }

    // Collects finished voices so isPlaying is fresh for Update.
    void OnInput() override;
    // Headless: renders the frame's unscaled delta; then collects finished voices.
    void OnLateUpdate() override;

private:
    static constexpr int kScratchFrames = 4096;
    Engine& engine_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_; // declared after mixer_: stopped before it dies
    Sink sink_;
    double pendingFrames_ = 0;
    std::unique_ptr<float[]> scratch_;
};

} // namespace engine
