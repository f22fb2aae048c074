/*
 * Brings the engine's mix to the speakers through SDL in two ways. With SdlAudioDevice, SDL's
 * audio thread pulls: Callback renders from the mixer straight into SDL's buffer. With
 * SdlQueuedAudio, the audio module pushes mixed blocks into a sink, which queues them on the
 * device. Both devices open paused and are started only once what they play from is in place.
 */
#include "platform/sdl/SdlAudio.h"

#include "engine/audio/Mixer.h"

#include <SDL.h>

#include <cstring>

namespace platform {

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // len counts bytes: a stereo float frame takes 8, so 4096 bytes are 512 frames.
    int frames = len / static_cast<int>(sizeof(float) * engine::Mixer::kChannels);
    self->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioDevice::Start(engine::Mixer& mixer, std::string* error) {
    Stop();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error)
            *error = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    subsystem_ = true;
    // Set before the device is opened, because Callback uses it without a null check.
    mixer_ = &mixer;
    SDL_AudioSpec want{};
    want.freq = engine::Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = engine::Mixer::kChannels;
    want.samples = static_cast<Uint16>(bufferFrames_);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the hardware's format behind the callback.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        if (error)
            *error = std::string("SDL audio: ") + SDL_GetError();
        // Gives back the subsystem taken above and clears mixer_.
        Stop();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    description_ = std::string(driver ? driver : "SDL") + ", " + std::to_string(have.freq) +
                   " Hz, " + std::to_string(have.samples) + "-frame buffer";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Stop() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a callback in progress
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    // Cleared only after the device is closed, when no callback can still be using it.
    mixer_ = nullptr;
}

SdlQueuedAudio::~SdlQueuedAudio() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlQueuedAudio::Start(engine::AudioModule& audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = engine::Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = engine::Mixer::kChannels;
    want.samples = 1024;
    want.callback = nullptr; // queued
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0)
        return false;
    // The sink holds this object's address, so Stop has to detach it before the object goes away.
    audio.SetHeadlessSink(engine::AudioModule::Sink([this](const float* s, int n) { Push(s, n); }));
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlQueuedAudio::Stop(engine::AudioModule& audio) {
    if (device_ == 0)
        return;
    // Detached first, so that no block is pushed to a closed device.
    audio.SetHeadlessSink({});
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlQueuedAudio::Push(const float* stereo, int frames) {
    const Uint32 bytes = static_cast<Uint32>(frames) * sizeof(float) * engine::Mixer::kChannels;
    // Frames that come faster than real time (a long stall caught up) are dropped, not queued.
    const Uint32 maxQueued = engine::Mixer::kSampleRate / 5 * sizeof(float) * 2;
    // The limit is a fifth of a second: 9600 frames of 8 bytes, 76800 in all. It is tested before
    // adding, so the queue can pass it by one block.
    if (SDL_GetQueuedAudioSize(device_) < maxQueued)
        SDL_QueueAudio(device_, stereo, bytes);
}

} // namespace platform
