#pragma once
// Plays a scene's music and effects through a fixed set of audio sources on its own object:
// source 0 carries the music, the others are borrowed in turn by one-shot effects (an effect
// that finds them all busy is dropped). Keeps the effects and music volumes, pauses and
// resumes with the game, lowers the pitch for the death slow motion, switches the music
// between the phases of a level and silences everything at the end of a run.
// One per scene (the game scene reaches it through GameController::SoundController). Main
// thread only. Nothing here allocates after Init: effects borrow idle sources, the delayed
// phase changes are pooled routines.
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "game/shared/Enums.h"
#include "game/shared/ISoundController.h"

#include <span>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

class SoundController : public engine::Component, public ISoundController {
public:
    // Source indices: the music, the player's sounds, the enemies' sounds.
    static constexpr int MusicSource = 0;
    static constexpr int PlayerSource = 1;
    static constexpr int EnemySource = 2;
    // Set when a controller has created its sources.
    static inline bool initialized = false;

    // --- designer settings ---
    float MusicVolume = 0.8f; // 0..1
    float SfxVolume = 1.0f;   // 0..1
    // Sources created by Init; at least 2 for the controller to play both music and effects.
    int AudioSourceInstances = 10;
    // Horde-start stingers, one picked at random by RoundStart.
    std::vector<engine::ClipRef> StarHorde;
    // Stinger when a boss fight ends.
    engine::ClipRef roundEnd;
    // The three looping level musics.
    engine::ClipRef DefaultMusic, quietTimeClip, bossFightMusic;
    // End-of-run sounds (DeadPanelSounds).
    engine::ClipRef GameOverMusic, LastSigh;

    // --- state ---
    std::vector<engine::AudioSource*> audioSources;
    // Per source: it was playing when the controller paused (Resume plays it again).
    std::vector<bool> audioSourceStatus;
    // audioSources[0] once Init has run.
    engine::AudioSource* Music = nullptr;
    // False while paused and after Stop: effects are refused and phase changes ignored.
    bool soundEnabled = true;
    // The pitch last set by SetSoundPitch.
    float pitch = 1.0f;
    // Kept for the designer data; never read.
    float lastPlayTime = 0.3f;

    // Creates the sources (once; later calls do nothing) and applies both volumes. Runs from
    // Awake, so the sources exist before the first frame.
    void Init();

    // --- volumes (both are recorded even before Init, and then applied by it) ---
    // Every effect source gets value and is muted exactly when it is 0; soundEnabled ← true.
    void AdjustSound(float value) override;
    // Pauses the music at 0; brings it back when the volume leaves 0.
    void AdjustMusic(float value) override;
    // SfxVolume for Sound, MusicVolume for Music, 0.8 for any other value.
    float GetVolume(SoundTypes type) const;
    // Gives source the current SfxVolume.
    void AdjustAdudioSourceToTheActualVolume(engine::AudioSource* source);

    // --- effects ---
    // Plays clip once (or looping) on the first idle effect source (index 1 up), at pitch
    // speed and the effects volume; returns it, or nullptr when sound is disabled, there is
    // no clip or every effect source is busy (nothing is queued or interrupted).
    engine::AudioSource* PlayOneShot(const engine::ClipRef& clip, float speed, bool loop);
    engine::AudioSource* PlayOneShot(const engine::ClipRef& clip) {
        return PlayOneShot(clip, 1.0f, false);
    }
    engine::AudioSource* PlayOneShot(const engine::ClipRef& clip, bool loop) {
        return PlayOneShot(clip, 1.0f, loop);
    }
    engine::AudioSource* PlayOneShot(const engine::ClipRef& clip, float speed) {
        return PlayOneShot(clip, speed, false);
    }
    // PlayOneShot of one clip picked uniformly at random (the run's seeded source), not
    // looping; nullptr for an empty list.
    engine::AudioSource* PlayRandomClip(float speed, std::span<const engine::ClipRef> clips);
    engine::AudioSource* PlayRandomClip(std::span<const engine::ClipRef> clips) {
        return PlayRandomClip(1.0f, clips);
    }
    // The first source from index 0 (the music source included) that is not playing and not
    // held by a pause, enabled; nullptr when all are busy.
    engine::AudioSource* GetFreeAudioSource() override;
    // Some source has clip assigned and is playing it.
    bool isSoundBeingPlayed(const engine::ClipRef& clip) const;

    // --- pause, resume, stop, pitch (the run controller and the player) ---
    // Pauses whatever plays and remembers it; soundEnabled ← false.
    void Pause() override;
    // Plays again exactly what Pause found playing; soundEnabled ← true.
    void Resume() override;
    // End of the run: every source stopped, cleared and disabled, pending phase changes
    // cancelled; soundEnabled ← false until Resume or a volume change.
    void Stop() override;
    // Every source playing now gets pitch p; effects started later use their own speed.
    void SetSoundPitch(float p) override;
    void PauseMusic();
    // Plays the music source again when it has a clip (it is not restarted if it plays).
    void ResumeMusic();
    void StopMusic() override;
    // When soundEnabled: the music source loops and plays.
    void StartMusic();

    // --- music phases (the spawner); each does nothing while soundEnabled is false, and
    //     each replaces a delayed phase change still pending ---
    // Music stopped; a random StarHorde stinger; NormalTime after the stinger's length.
    void RoundStart();
    void NormalTime();
    // Music stopped; the roundEnd stinger; QuietTime 2.2 s later.
    void RoundEndBoss();
    void RoundEndHorde();
    void BossFight();
    void QuietTime();
    // Seconds RoundEndBoss waits before QuietTime.
    static constexpr float RoundEndBossDelay = 2.2f;
    // A phase change is waiting (scaled time: it does not advance while the time scale is 0).
    bool phaseChangePending() const { return phaseRoutine_ != 0; }

    // End-of-run sounds: the controller's routines stopped, LastSigh once on the player source
    // at volume 1, GameOverMusic once on the music source.
    void DeadPanelSounds();

    void Awake() override;

private:
    using Phase = void (SoundController::*)();
    static engine::Routine PhaseAfter(SoundController* self, float seconds, Phase next);
    void SchedulePhase(float seconds, Phase next);
    void CancelPendingPhase();
    void PlayMusicClip(const engine::ClipRef& clip);
    engine::AudioSource* Source(int i) const {
        return i >= 0 && i < static_cast<int>(audioSources.size())
                   ? audioSources[static_cast<size_t>(i)]
                   : nullptr;
    }

    engine::RoutineId phaseRoutine_ = 0;
};

} // namespace game
