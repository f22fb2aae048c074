#pragma once
// What the run controller uses of the sound controller and of an audio source.

namespace engine {
class AudioClip;
}

namespace game {

class IAudioSource {
public:
    virtual bool isPlaying() const = 0;
    // Plays clip once (no loop) on this source.
    virtual void PlayOnce(const engine::AudioClip* clip) = 0;

protected:
    ~IAudioSource() = default;
};

class ISoundController {
public:
    // Silences every source.
    virtual void Stop() = 0;
    virtual void StopMusic() = 0;
    virtual void SetSoundPitch(float pitch) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // A source that is not playing, or nullptr when all are busy.
    virtual IAudioSource* GetFreeAudioSource() = 0;
    virtual void AdjustSound(float volume) = 0;
    virtual void AdjustMusic(float volume) = 0;

protected:
    ~ISoundController() = default;
};

} // namespace game
