/*
 * Drives the mixer from whichever clock there is: an attached device pulls samples on its own
 * thread, otherwise OnLateUpdate turns the frame's time into a number of samples and renders them
 * itself. A null device_ is the switch between the two, so a device must be stopped before that
 * pointer is cleared, or two threads could be in Render at once. In both cases OnInput and
 * OnLateUpdate poll the mixer.
 */
#include "engine/audio/AudioModule.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioModule::AudioModule(Engine& engine, Mixer::Config config) : engine_(engine), mixer_(config) {}

AudioModule::~AudioModule() {
    DetachDevice();
}

AudioModule& AudioModule::For(Engine& engine) {
    if (AudioModule* m = engine.GetModule<AudioModule>())
        return *m;
    return *engine.AddModule(std::make_unique<AudioModule>(engine));
}

bool AudioModule::AttachDevice(std::unique_ptr<AudioDevice> device) {
    DetachDevice();
    if (!device)
        return false;
    std::string error;
    if (!device->Start(mixer_, &error)) {
        Log::Warning("Audio: no output device (%s); running silent", error.c_str());
        return false;
    }
    Log::Info("Audio: playing on %s", device->Describe().c_str());
    // Stored only after a successful start: a device that fails is destroyed on return, and
    // OnLateUpdate goes on rendering.
    device_ = std::move(device);
    pendingFrames_ = 0;
    return true;
}

void AudioModule::DetachDevice() {
    if (!device_)
        return;
    device_->Stop();
    device_.reset();
}

void AudioModule::SetHeadlessSink(Sink sink) {
    sink_ = std::move(sink);
    if (sink_ && !scratch_)
        scratch_ = std::make_unique<float[]>(static_cast<size_t>(kScratchFrames) * 2);
}

void AudioModule::OnInput() {
    mixer_.Poll();
}

void AudioModule::OnLateUpdate() {
    if (!device_) {
        pendingFrames_ +=
            static_cast<double>(engine_.time().unscaledDeltaTime) * Mixer::kSampleRate;
        // Rounded so that a 1/60 s frame is exactly 800 frames despite float deltas.
        auto frames = static_cast<int64_t>(std::floor(pendingFrames_ + 1e-6));
        // The fraction is carried over: a 1/144 s frame is about 333.33 samples, so 333 are
        // rendered and about 0.33 is added to the next frame.
        pendingFrames_ -= static_cast<double>(frames);
        if (sink_) {
            while (frames > 0) {
                int n = static_cast<int>(std::min<int64_t>(frames, kScratchFrames));
                mixer_.Render(scratch_.get(), n);
                sink_(scratch_.get(), n);
                frames -= n;
            }
        } else {
            mixer_.Render(nullptr, static_cast<int>(frames));
        }
    }
    mixer_.Poll();
}

} // namespace engine
