#pragma once
// What the run controller uses of the sound controller.

namespace engine {
class AudioSource;
}

namespace game {

class ISoundController {
public:
    // Silences every source.
    virtual void Stop() = 0;
    virtual void StopMusic() = 0;
    virtual void SetSoundPitch(float pitch) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // A source that is not playing, or nullptr when all are busy.
    virtual engine::AudioSource* GetFreeAudioSource() = 0;
    virtual void AdjustSound(float volume) = 0;
    virtual void AdjustMusic(float volume) = 0;

protected:
    ~ISoundController() = default;
};

} // namespace game
