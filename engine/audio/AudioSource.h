#pragma once
// A sound emitter on a scene object: one clip of its own (Play, Pause, UnPause, Stop) plus
// one-shots layered on top (PlayOneShot). Every operation is main-thread only and takes effect
// on the audio side within one mixer buffer.
//
// Rules a game can rely on:
//   - isPlaying() is true from Play/PlayOneShot until every voice of the source has ended or
//     been stopped, false while paused and while the source is disabled or inactive. A clip
//     plays for its length divided by its pitch, with or without an audio device.
//   - Disabling the component, deactivating its object or destroying it stops the source (its
//     one-shots too); enabling it again does not resume anything (playOnAwake aside).
//   - Play on a disabled or inactive source, or with no clip, does nothing.
//   - volume, pitch and mute apply at once to everything the source is playing, one-shots
//     included; loop applies to the source's own clip only.
//   - With every mixer voice busy, Play and PlayOneShot play nothing (the mixer logs it).
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

#include <array>

namespace engine {

class AudioSource : public Component {
public:
    static constexpr int kMaxOneShots = 8;

    // When set, OnEnable plays the clip (the object's activation starts it).
    bool playOnAwake = false;

    const ClipRef& clip() const { return clip_; }
    // Assigning a different clip stops the source's own clip (not its one-shots).
    void SetClip(ClipRef clip);
    float volume() const { return volume_; }
    void SetVolume(float volume); // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch); // clamped to Mixer::kMinPitch..kMaxPitch (0.25..3)
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    // A muted source goes on playing silently (its clock keeps running).
    void SetMute(bool mute);

    // Plays the clip from the start (restarting it if it is playing). On a paused source it
    // resumes instead, like UnPause.
    void Play();
    // Pauses everything the source plays; isPlaying is false until UnPause or Play.
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays clip once over whatever the source is playing, at volume × volumeScale and the
    // source's pitch; leaves clip() unchanged. More than kMaxOneShots at once: dropped.
    void PlayOneShot(ClipRef clip, float volumeScale = 1.0f);

    bool isPlaying() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Shot {
        VoiceId id;
        float scale = 1.0f;
    };
    Mixer* mixer();
    float GainFor(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    template <class F> void ForEachVoice(F&& f);

    ClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    Mixer* mixer_ = nullptr;
    VoiceId main_;
    std::array<Shot, kMaxOneShots> shots_{};
};

} // namespace engine
