/*
 * Plays a component's clip and its one-shots by holding voice ids and passing changes on to the
 * mixer, which does the actual playback. Volume, pitch, loop and mute are stored here as well, so
 * they shape voices started later and not just those already active. Ids of ended voices are left
 * in place, because the mixer recognises them as stale and ignores them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/audio/AudioModule.h"

#include <algorithm>

namespace engine {

Mixer* AudioSource::mixer() {
    if (!mixer_)
        mixer_ = &AudioModule::For(engine()).mixer();
    return mixer_;
}

template <class F> void AudioSource::ForEachVoice(F&& f) {
    // No mixer yet means no voice was ever started, so a setter called this early only stores its
    // value.
    if (!mixer_)
        return;
    if (mixer_->IsActive(main_))
        f(main_, 1.0f);
    for (Shot& s : shots_)
        if (mixer_->IsActive(s.id))
            f(s.id, s.scale);
}

void AudioSource::SetClip(ClipRef clip) {
    if (clip == clip_)
        return;
    if (mixer_)
        mixer_->Stop(main_);
    main_ = {};
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // std::clamp lets NaN through, since both of its comparisons are false; this test turns it
    // into 0.
    if (!(volume_ >= 0.0f))
        volume_ = 0.0f;
    ForEachVoice([this](VoiceId id, float scale) { mixer_->SetGain(id, GainFor(scale)); });
}

void AudioSource::SetPitch(float pitch) {
    if (!(pitch >= Mixer::kMinPitch))
        pitch = Mixer::kMinPitch;
    pitch_ = std::min(pitch, Mixer::kMaxPitch);
    ForEachVoice([this](VoiceId id, float) { mixer_->SetPitch(id, pitch_); });
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (mixer_)
        mixer_->SetLoop(main_, loop);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ForEachVoice([this](VoiceId id, float scale) { mixer_->SetGain(id, GainFor(scale)); });
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip_)
        return;
    Mixer* m = mixer();
    if (paused_) {
        // If only one-shots were paused, they resume and the clip still starts from its beginning
        // below. If the clip itself was paused, resuming is all that happens.
        bool resumesClip = m->IsActive(main_);
        UnPause();
        if (resumesClip)
            return;
    }
    m->Stop(main_);
    main_ = m->Play(clip_, {GainFor(1.0f), pitch_, loop_});
}

void AudioSource::Pause() {
    bool any = false;
    ForEachVoice([this, &any](VoiceId id, float) {
        mixer_->Pause(id);
        any = true;
    });
    // With no active voice there is nothing to resume later, so the source does not become paused.
    if (any)
        paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_)
        return;
    paused_ = false;
    ForEachVoice([this](VoiceId id, float) { mixer_->Resume(id); });
}

void AudioSource::Stop() {
    paused_ = false;
    if (!mixer_)
        return;
    mixer_->Stop(main_);
    main_ = {};
    for (Shot& s : shots_) {
        mixer_->Stop(s.id);
        s = Shot{};
    }
}

void AudioSource::PlayOneShot(ClipRef clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip)
        return;
    Mixer* m = mixer();
    volumeScale = std::max(volumeScale, 0.0f);
    for (Shot& s : shots_) {
        // An entry is reusable once its voice is inactive, which also covers a default id and the
        // invalid id left by a refused Play.
        if (m->IsActive(s.id))
            continue;
        s.id = m->Play(std::move(clip), {GainFor(volumeScale), pitch_, false});
        s.scale = volumeScale;
        return;
    }
}

bool AudioSource::isPlaying() const {
    if (!mixer_ || !isActiveAndEnabled())
        return false;
    // A voice that has reached its end still counts here until the mixer's next Poll.
    auto sounding = [this](VoiceId id) { return mixer_->IsActive(id) && !mixer_->IsPaused(id); };
    if (sounding(main_))
        return true;
    for (const Shot& s : shots_)
        if (sounding(s.id))
            return true;
    return false;
}

void AudioSource::Awake() {
    mixer();
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace engine
