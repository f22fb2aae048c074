/*
 * Shares one pool of sources between the music and short effects, and moves the music from phase
 * to phase. audioSources and audioSourceStatus are parallel: a true flag marks a source held by
 * Pause, which the search for an idle source must pass over. soundEnabled gates effects and
 * phases, while DeadPanelSounds ignores it. At most one delayed phase change waits at a time, its
 * id in phaseRoutine_. Init has to run before anything can play.
 */
#include "game/sound/SoundController.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

float Volume01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

} // namespace

void SoundController::Awake() {
    Init();
}

void SoundController::Init() {
    if (!audioSources.empty())
        return;
    // A negative count is taken as 0; cast to size_t it would ask reserve for a huge size.
    const int n = std::max(0, AudioSourceInstances);
    audioSources.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto* s = gameObject()->AddComponent<engine::AudioSource>();
        s->SetLoop(false);
        audioSources.push_back(s);
    }
    audioSourceStatus.assign(static_cast<size_t>(n), false);
    AdjustSound(SfxVolume);
    // Music must be set before AdjustMusic, which otherwise records the volume and returns without
    // applying it.
    Music = Source(MusicSource);
    AdjustMusic(MusicVolume);
    initialized = true;
}

// ------------------------------------------------------------------ volumes

void SoundController::AdjustSound(float value) {
    SfxVolume = Volume01(value);
    // Starts at 1 to leave the music source to AdjustMusic.
    for (size_t i = 1; i < audioSources.size(); ++i) {
        audioSources[i]->SetVolume(SfxVolume);
        audioSources[i]->SetMute(SfxVolume == 0.0f);
    }
    soundEnabled = true;
}

void SoundController::AdjustMusic(float value) {
    // The old volume tells whether the music is leaving silence. Going from 0 to 0.5 starts an
    // idle source that has a clip; going from 0.3 to 0.5 does not, so music stopped for another
    // reason stays stopped.
    const float before = MusicVolume;
    MusicVolume = Volume01(value);
    if (!Music)
        return;
    Music->SetVolume(MusicVolume);
    if (MusicVolume == 0.0f)
        Music->Pause();
    else if (before == 0.0f && Music->clip() && !Music->isPlaying())
        Music->Play();
}

float SoundController::GetVolume(SoundTypes type) const {
    switch (type) {
    case SoundTypes::Sound:
        return SfxVolume;
    case SoundTypes::Music:
        return MusicVolume;
    }
    return 0.8f;
}

void SoundController::AdjustAdudioSourceToTheActualVolume(engine::AudioSource* source) {
    if (source)
        source->SetVolume(SfxVolume);
}

// ------------------------------------------------------------------ effects

engine::AudioSource* SoundController::PlayOneShot(const engine::ClipRef& clip, float speed,
                                                  bool loop) {
    if (!soundEnabled || audioSources.empty() || !clip)
        return nullptr;
    for (size_t i = 1; i < audioSources.size(); ++i) {
        engine::AudioSource* s = audioSources[i];
        // A source held by a pause is not free: Resume plays it again.
        if (s->isPlaying() || audioSourceStatus[i])
            continue;
        // Stop disables the sources and a volume change re-enables sound without touching
        // them: an effect accepted then must not land on a disabled (silent) source.
        s->SetEnabled(true);
        // Set afresh on each borrowing, since a source keeps what its last user gave it:
        // DeadPanelSounds, for one, leaves the player source at volume 1.
        s->SetPitch(speed);
        s->SetLoop(loop);
        s->SetVolume(SfxVolume);
        s->SetClip(clip);
        s->Play();
        return s;
    }
    return nullptr;
}

engine::AudioSource* SoundController::PlayRandomClip(float speed,
                                                     std::span<const engine::ClipRef> clips) {
    if (clips.empty())
        return nullptr;
    // The result is used as an index unchecked, so this relies on Range leaving out its upper
    // bound: three clips give 0, 1 or 2.
    const int i = engine().random().Range(0, static_cast<int>(clips.size()));
    return PlayOneShot(clips[static_cast<size_t>(i)], speed, false);
}

// The source is not reserved: until the caller plays it, a second call can return the same one.
// Clip, volume, pitch and looping are as the last user left them, so the caller must set them.
engine::AudioSource* SoundController::GetFreeAudioSource() {
    for (size_t i = 0; i < audioSources.size(); ++i) {
        engine::AudioSource* s = audioSources[i];
        if (s->isPlaying() || audioSourceStatus[i])
            continue;
        s->SetEnabled(true);
        return s;
    }
    return nullptr;
}

bool SoundController::isSoundBeingPlayed(const engine::ClipRef& clip) const {
    for (engine::AudioSource* s : audioSources)
        if (s->clip() == clip && s->isPlaying())
            return true;
    return false;
}

// ------------------------------------------------------------------ pause, resume, stop

void SoundController::Pause() {
    if (Music && Music->isPlaying()) {
        // The flag is set here but not cleared when the music is idle, so a second Pause in a row
        // keeps what the first one recorded.
        audioSourceStatus[MusicSource] = true;
        Music->Pause();
    }
    for (size_t i = 1; i < audioSources.size(); ++i) {
        engine::AudioSource* s = audioSources[i];
        // A source already held by an earlier Pause is not playing now; the flag test below keeps
        // it enabled, so it does not lose its place.
        if (s->isPlaying()) {
            // Left enabled: a disabled engine source stops, and would lose its place.
            audioSourceStatus[i] = true;
            s->Pause();
        } else if (!audioSourceStatus[i]) {
            s->SetEnabled(false);
        }
    }
    soundEnabled = false;
}

void SoundController::Resume() {
    // Only music that was playing at the pause comes back: music stopped before it (the
    // player's death, the silence between phases) stays stopped.
    if (Music && audioSourceStatus[MusicSource]) {
        audioSourceStatus[MusicSource] = false;
        Music->Play();
    }
    for (size_t i = 1; i < audioSources.size(); ++i) {
        engine::AudioSource* s = audioSources[i];
        // Undoes the disabling of idle sources by Pause, and must come before Play.
        s->SetEnabled(true);
        if (audioSourceStatus[i]) {
            audioSourceStatus[i] = false;
            s->Play(); // resumes from where Pause held it
        }
    }
    soundEnabled = true;
}

void SoundController::Stop() {
    for (size_t i = 0; i < audioSources.size(); ++i) {
        engine::AudioSource* s = audioSources[i];
        s->Stop(); // paused sources too
        s->SetClip(nullptr);
        // With the flags cleared, a later Resume enables the effect sources but starts nothing.
        audioSourceStatus[i] = false;
        s->SetEnabled(false);
    }
    soundEnabled = false;
    // A delayed change left waiting could start music after the run if a volume change turned
    // sound back on in the meantime.
    CancelPendingPhase();
}

void SoundController::SetSoundPitch(float p) {
    pitch = p;
    for (engine::AudioSource* s : audioSources)
        if (s->isPlaying())
            s->SetPitch(p);
}

// Sets no flag, so Resume does not bring this music back; ResumeMusic does.
void SoundController::PauseMusic() {
    if (Music && Music->isPlaying())
        Music->Pause();
}

void SoundController::ResumeMusic() {
    if (Music && Music->clip() && !Music->isPlaying())
        Music->Play();
}

void SoundController::StopMusic() {
    if (Music && Music->isPlaying())
        Music->Stop();
}

void SoundController::StartMusic() {
    if (!soundEnabled || !Music)
        return;
    Music->SetLoop(true);
    Music->Play();
}

// ------------------------------------------------------------------ music phases

engine::Routine SoundController::PhaseAfter(SoundController* self, float seconds, Phase next) {
    co_await engine::WaitForSeconds(seconds);
    // Cleared before the phase runs, because the phase calls CancelPendingPhase, which would
    // otherwise stop the very routine that is running it.
    self->phaseRoutine_ = 0;
    (self->*next)();
}

// Dropping the earlier change first keeps two of them from fighting over the music source.
void SoundController::SchedulePhase(float seconds, Phase next) {
    CancelPendingPhase();
    phaseRoutine_ = StartCoroutine(PhaseAfter(this, seconds, next));
}

void SoundController::CancelPendingPhase() {
    if (phaseRoutine_ != 0) {
        StopCoroutine(phaseRoutine_);
        phaseRoutine_ = 0;
    }
}

void SoundController::PlayMusicClip(const engine::ClipRef& clip) {
    CancelPendingPhase();
    if (!Music)
        return;
    // A hold left from a pause would make GetFreeAudioSource treat the source as taken and Resume
    // play it again.
    audioSourceStatus[MusicSource] = false;
    // The level musics loop; Init created every source without looping.
    Music->SetEnabled(true);
    Music->SetLoop(true);
    Music->SetClip(clip);
    Music->Play();
}

void SoundController::RoundStart() {
    if (!soundEnabled)
        return;
    StopMusic();
    engine::ClipRef stinger;
    if (!StarHorde.empty())
        stinger = StarHorde[static_cast<size_t>(
            engine().random().Range(0, static_cast<int>(StarHorde.size())))];
    PlayOneShot(stinger);
    // The wait follows the stinger's length even if no source was free to play it: a 4 s stinger
    // brings NormalTime 4 s later. With no stinger the wait is 0.
    SchedulePhase(stinger ? static_cast<float>(stinger->length()) : 0.0f,
                  &SoundController::NormalTime);
}

// The flag is tested again here because a delayed change may arrive after sound was disabled; it
// is then dropped, not put off.
void SoundController::NormalTime() {
    if (soundEnabled)
        PlayMusicClip(DefaultMusic);
}

void SoundController::RoundEndBoss() {
    if (!soundEnabled)
        return;
    StopMusic();
    PlayOneShot(roundEnd);
    SchedulePhase(RoundEndBossDelay, &SoundController::QuietTime);
}

// Goes straight to the boss music, with no stinger or delay. The test is needed here as well as in
// BossFight, since StopMusic does not look at soundEnabled.
void SoundController::RoundEndHorde() {
    if (!soundEnabled)
        return;
    StopMusic();
    BossFight();
}

void SoundController::BossFight() {
    if (soundEnabled)
        PlayMusicClip(bossFightMusic);
}

void SoundController::QuietTime() {
    if (soundEnabled)
        PlayMusicClip(quietTimeClip);
}

// ------------------------------------------------------------------ end of the run

void SoundController::DeadPanelSounds() {
    StopAllCoroutines();
    // StopAllCoroutines does not touch this id; left set, phaseChangePending would go on reporting
    // a change that can no longer come.
    phaseRoutine_ = 0;
    // Both sources are enabled first: after Stop they are disabled and would play nothing.
    if (LastSigh)
        if (engine::AudioSource* s = Source(PlayerSource)) {
            s->SetEnabled(true);
            s->SetVolume(1.0f);
            s->SetLoop(false);
            s->SetClip(LastSigh);
            s->Play();
        }
    if (GameOverMusic && Music) {
        Music->SetEnabled(true);
        // Turned off because the level musics leave this source looping.
        Music->SetLoop(false);
        Music->SetClip(GameOverMusic);
        Music->Play();
    }
}

} // namespace game
