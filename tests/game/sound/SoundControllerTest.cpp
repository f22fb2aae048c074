/*
 * Checks how the controller shares a fixed row of sources: index 0 belongs to the music, the rest
 * to effects. A rig supplies the controller and short clips of known length, so the tests can step
 * the clock to just before and just after an expected change. Three pieces of state run through
 * the tests: whether sound is enabled, which sources a pause is holding, and whether a delayed
 * music change is pending. Pause, Resume, Stop and the phase methods all act on these, so the
 * order of calls decides the result.
 */
#include "game/sound/SoundController.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "game/sound/PlaySound.h"
#include "tests/game/sound/SoundRig.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

using engine::AudioSource;
using engine::ClipRef;
using game::SoundController;
using game::SoundTypes;
using soundtest::Clip;
using soundtest::SoundRig;

namespace {

TEST(SoundControllerStart, CreatesItsSourcesWithTheMusicFirstAndTheVolumesApplied) {
    // The two volumes differ, so the checks can tell that source 0 got the music volume and the
    // others the effects volume.
    SoundRig r(5, 0.4f, 0.6f);
    ASSERT_EQ(r.sc->audioSources.size(), 5u);
    EXPECT_EQ(r.sc->audioSourceStatus, std::vector<bool>(5, false));
    EXPECT_EQ(r.sc->Music, r.src(SoundController::MusicSource));
    EXPECT_TRUE(SoundController::initialized);
    EXPECT_FLOAT_EQ(r.src(0)->volume(), 0.6f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.src(i)->gameObject(), r.sc->gameObject());
        EXPECT_FALSE(r.src(i)->loop());
        if (i > 0) {
            EXPECT_FLOAT_EQ(r.src(i)->volume(), 0.4f);
        }
    }
    r.sc->Init(); // once only
    // Five sources and the controller itself. A second round of creation would make it eleven.
    EXPECT_EQ(r.sc->gameObject()->componentCount(), 6);

    // With no sources there is no music source either, so these methods all have to cope with
    // null.
    SoundRig none(0);
    EXPECT_EQ(none.sc->Music, nullptr);
    EXPECT_EQ(none.sc->PlayOneShot(none.effect), nullptr);
    EXPECT_EQ(none.sc->GetFreeAudioSource(), nullptr);
    none.sc->Pause();
    none.sc->Resume();
    none.sc->RoundStart();
    none.sc->AdjustMusic(0.0f);
    none.sc->DeadPanelSounds();
    none.sc->Stop();
    none.h.Seconds(2);
    // The volume is remembered even though there is no source to apply it to.
    EXPECT_FLOAT_EQ(none.sc->GetVolume(SoundTypes::Music), 0.0f);
}

// ------------------------------------------------------------------ effects

TEST(SoundControllerEffects, TakeTheFirstIdleSourceFromOneAndAreDroppedWhenAllAreBusy) {
    SoundRig r(4);
    r.PlayMusic();
    // The type of the second argument picks the overload: a number is the pitch, a bool is
    // looping.
    AudioSource* a = r.sc->PlayOneShot(r.shortEffect, 1.5f);
    AudioSource* b = r.sc->PlayOneShot(r.effect, true);
    AudioSource* c = r.sc->PlayOneShot(r.effect);
    EXPECT_EQ(a, r.src(1));
    EXPECT_EQ(b, r.src(2));
    EXPECT_EQ(c, r.src(3));
    EXPECT_FLOAT_EQ(a->pitch(), 1.5f);
    EXPECT_TRUE(b->loop());
    EXPECT_FALSE(c->loop());
    EXPECT_EQ(c->clip(), r.effect);

    // All effect sources busy: dropped, nothing interrupted, the music untouched.
    EXPECT_EQ(r.sc->PlayOneShot(r.effect), nullptr);
    EXPECT_EQ(r.Playing(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(r.src(0)->clip(), r.music);
    EXPECT_EQ(r.src(1)->clip(), r.shortEffect);

    // The short one (0.25 s at pitch 1.5) ends first; its source is the next one taken.
    r.h.Seconds(0.2);
    // 0.25 s at pitch 1.5 lasts about 0.17 s, so it is over after 0.2 s while the 1 s effects
    // still play.
    EXPECT_FALSE(r.src(1)->isPlaying());
    EXPECT_EQ(r.sc->PlayOneShot(r.effect, 0.75f), r.src(1));
    EXPECT_FLOAT_EQ(r.src(1)->pitch(), 0.75f);
    EXPECT_TRUE(r.sc->isSoundBeingPlayed(r.effect));
    EXPECT_FALSE(r.sc->isSoundBeingPlayed(r.shortEffect));
    EXPECT_FALSE(r.sc->isSoundBeingPlayed(nullptr));
    EXPECT_EQ(r.sc->PlayOneShot(nullptr), nullptr);

    // A music-only controller has no effect source at all.
    SoundRig one(1);
    EXPECT_EQ(one.sc->PlayOneShot(one.effect), nullptr);
}

TEST(SoundControllerEffects, GetFreeAudioSourceStartsAtTheMusicSource) {
    SoundRig r(3);
    // Unlike PlayOneShot, this search includes index 0, so an idle music source is handed out
    // first.
    EXPECT_EQ(r.sc->GetFreeAudioSource(), r.src(0));
    r.PlayMusic();
    EXPECT_EQ(r.sc->GetFreeAudioSource(), r.src(1));
    r.sc->PlayOneShot(r.effect);
    r.sc->PlayOneShot(r.effect);
    EXPECT_EQ(r.sc->GetFreeAudioSource(), nullptr);
}

TEST(SoundControllerEffects, RandomClipIsPickedUniformlyAndPlayedAtTheSpeed) {
    SoundRig r(3);
    const std::vector<ClipRef> clips{Clip("a", 0.1), Clip("b", 0.1), Clip("c", 0.1)};
    std::vector<int> counts(3, 0);
    // 100 picks a clip are expected with a spread of about 8, so a limit of 60 is some five
    // spreads away and a fair choice will hardly ever miss it.
    for (int i = 0; i < 300; ++i) {
        AudioSource* s = r.sc->PlayRandomClip(1.25f, clips);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->pitch(), 1.25f);
        EXPECT_FALSE(s->loop());
        for (size_t k = 0; k < clips.size(); ++k)
            counts[k] += s->clip() == clips[k];
        // The source is freed on each turn. Otherwise the two effect sources would soon be busy
        // and a pick would return null.
        s->Stop();
        r.h.Frame(); // the mixer takes the voice back
    }
    for (int n : counts)
        EXPECT_GT(n, 60) << "300 picks of 3 clips";
    // An empty list gives null, and no random index is drawn from it.
    EXPECT_EQ(r.sc->PlayRandomClip({}), nullptr);
}

// ------------------------------------------------------------------ volumes

TEST(SoundControllerVolumes, MusicPausesAtZeroAndComesBackWhenTheSliderLeavesIt) {
    SoundRig r(3);
    r.PlayMusic();
    r.h.Seconds(1.0);

    // Volume 0 pauses the music and does not stop it, so its position is kept.
    r.sc->AdjustMusic(0.0f);
    EXPECT_FALSE(r.sc->Music->isPlaying());
    r.h.Seconds(2.0); // paused: the 4 s music keeps its place
    r.sc->AdjustMusic(0.5f);
    EXPECT_TRUE(r.sc->Music->isPlaying());
    EXPECT_FLOAT_EQ(r.sc->Music->volume(), 0.5f);
    r.h.Seconds(2.9);
    EXPECT_TRUE(r.sc->Music->isPlaying());
    // Looping would hide the end, so it is switched off just before. The music has played 1.0 +
    // 2.9 = 3.9 s of its 4 s, and 0.2 s more ends it. Had it restarted, it would stand at 3.1 s
    // and still play.
    r.sc->Music->SetLoop(false);
    r.h.Seconds(0.2);
    EXPECT_FALSE(r.sc->Music->isPlaying()) << "resumed, not restarted";

    // From one non-zero volume to another the music is not touched.
    r.PlayMusic();
    r.sc->AdjustMusic(0.9f);
    EXPECT_TRUE(r.sc->Music->isPlaying());
    EXPECT_FLOAT_EQ(r.sc->GetVolume(SoundTypes::Music), 0.9f);
}

TEST(SoundControllerVolumes, SoundVolumeMutesTheEffectsButNeverTheMusic) {
    SoundRig r(3);
    r.PlayMusic();
    // Zero both mutes the effect sources and sets their volume to 0; a later non-zero value has to
    // undo both.
    r.sc->AdjustSound(0.0f);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(r.src(i)->mute());
        EXPECT_FLOAT_EQ(r.src(i)->volume(), 0.0f);
    }
    EXPECT_FALSE(r.src(0)->mute());
    EXPECT_FLOAT_EQ(r.src(0)->volume(), 0.8f);
    r.sc->AdjustSound(0.3f);
    EXPECT_FALSE(r.src(1)->mute());
    // A source takes the current effects volume when it starts to play.
    EXPECT_FLOAT_EQ(r.sc->PlayOneShot(r.effect)->volume(), 0.3f);
    // This source is not in the controller's row. It gets the effects volume once, through the
    // call.
    AudioSource* outside = r.h->CreateObject("other")->AddComponent<AudioSource>();
    r.sc->AdjustAdudioSourceToTheActualVolume(outside);
    EXPECT_FLOAT_EQ(outside->volume(), 0.3f);
    r.sc->AdjustAdudioSourceToTheActualVolume(nullptr);

    struct Case {
        SoundTypes type;
        float expected;
    };
    // A value outside the enum is answered with the music volume.
    const Case cases[] = {
        {SoundTypes::Sound, 0.3f}, {SoundTypes::Music, 0.8f}, {static_cast<SoundTypes>(7), 0.8f}};
    r.sc->AdjustMusic(0.25f);
    EXPECT_FLOAT_EQ(r.sc->GetVolume(SoundTypes::Music), 0.25f);
    r.sc->AdjustMusic(0.8f);
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(r.sc->GetVolume(c.type), c.expected);
}

// ------------------------------------------------------------------ pause, resume, stop

TEST(SoundControllerPause, ResumePlaysAgainExactlyWhatWasPlayingFromWhereItWas) {
    SoundRig r(4);
    r.PlayMusic();
    AudioSource* held = r.sc->PlayOneShot(r.effect);       // 1 s, playing at the pause
    AudioSource* ended = r.sc->PlayOneShot(r.shortEffect); // over before the pause
    r.h.Seconds(0.5);
    ASSERT_FALSE(ended->isPlaying());

    r.sc->Pause();
    EXPECT_FALSE(r.sc->soundEnabled);
    EXPECT_EQ(r.Playing(), (std::vector<bool>{false, false, false, false}));
    // Pause notes which sources were playing. The short effect had ended, so its entry stays false
    // and Resume leaves it alone.
    EXPECT_EQ(r.sc->audioSourceStatus, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(r.sc->PlayOneShot(r.effect), nullptr);
    // A held source is silent but still needed. Handing it out would overwrite the effect that
    // Resume has to continue.
    EXPECT_NE(r.sc->GetFreeAudioSource(), held) << "a held source is not free";
    // By now nothing is playing. Noting the state again would clear the list, and Resume would
    // have nothing to start.
    r.sc->Pause(); // a second pause keeps what the first one held
    r.h.Seconds(3.0);

    r.sc->Resume();
    EXPECT_TRUE(r.sc->soundEnabled);
    EXPECT_EQ(r.Playing(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(r.sc->audioSourceStatus, std::vector<bool>(4, false));
    for (AudioSource* s : r.sc->audioSources)
        EXPECT_TRUE(s->enabled());
    // 0.5 s were played before the pause. 0.45 s more make 0.95 s of the 1 s effect, and the next
    // 0.1 s ends it; from the start it would be only at 0.55 s.
    r.h.Seconds(0.45);
    EXPECT_TRUE(held->isPlaying());
    r.h.Seconds(0.1);
    EXPECT_FALSE(held->isPlaying()) << "the effect went on from its place, not from the start";
}

TEST(SoundControllerPause, MusicStoppedBeforeThePauseStaysStoppedAfterIt) {
    SoundRig r(3);
    r.PlayMusic();
    // The music is silent when Pause looks, so it is not noted as held and Resume does not start
    // it.
    r.sc->StopMusic(); // the player's death
    r.sc->Pause();
    r.sc->Resume();
    EXPECT_FALSE(r.sc->Music->isPlaying());
    // The music paused by a zero volume stays paused too.
    r.PlayMusic();
    // The same rule applies here: the volume paused the music, so only a volume change may bring
    // it back.
    r.sc->AdjustMusic(0.0f);
    r.sc->Pause();
    r.sc->Resume();
    EXPECT_FALSE(r.sc->Music->isPlaying());
}

TEST(SoundControllerStop, RefusesEffectsUntilResumeOrAnEffectsVolumeChange) {
    struct Case {
        const char* name;
        void (*reenable)(SoundController&);
        bool accepts;
    };
    // Turning up the music does not lift a stop; changing the effects volume or resuming does.
    const Case cases[] = {
        {"Resume", [](SoundController& s) { s.Resume(); }, true},
        {"AdjustSound", [](SoundController& s) { s.AdjustSound(0.7f); }, true},
        {"AdjustMusic", [](SoundController& s) { s.AdjustMusic(0.7f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundRig r(3);
        r.PlayMusic();
        r.sc->PlayOneShot(r.effect);
        r.sc->RoundEndBoss(); // a phase change pending
        r.sc->Stop();
        EXPECT_FALSE(r.sc->soundEnabled);
        // Stop goes further than Pause: it drops the clips and disables the sources, so nothing
        // can be resumed from its place.
        for (AudioSource* s : r.sc->audioSources) {
            EXPECT_FALSE(s->isPlaying());
            EXPECT_EQ(s->clip(), nullptr);
            EXPECT_FALSE(s->enabled());
        }
        EXPECT_FALSE(r.sc->phaseChangePending());
        EXPECT_EQ(r.sc->PlayOneShot(r.effect), nullptr);

        c.reenable(*r.sc);
        // A source disabled by Stop must be enabled again before it plays, or the effect would be
        // accepted and stay silent.
        AudioSource* s = r.sc->PlayOneShot(r.effect);
        EXPECT_EQ(s != nullptr, c.accepts);
        if (s) {
            EXPECT_TRUE(s->isPlaying()) << "an accepted effect is heard";
        }
        // Longer than the 2.2 s delay of RoundEndBoss, so a change that survived the stop would
        // have set a clip by now.
        r.h.Seconds(3.0);
        EXPECT_EQ(r.sc->Music->clip(), nullptr) << "the cancelled QuietTime never came";
    }
}

TEST(SoundControllerStop, GameOverMusicGoesOnTheMusicSourceAfterStop) {
    SoundRig r(3);
    r.PlayMusic();
    r.sc->Stop();
    // What the run controller does next.
    AudioSource* free = r.sc->GetFreeAudioSource();
    // The search still works while sound is off, and it enables the source it returns, which Stop
    // had disabled.
    ASSERT_EQ(free, r.src(0));
    EXPECT_TRUE(free->enabled());
    free->SetClip(r.gameOver);
    free->SetLoop(false);
    free->Play();
    EXPECT_TRUE(free->isPlaying());
}

TEST(SoundControllerStop, DeadPanelSoundsPlayTheSighAndTheGameOverMusicOnce) {
    SoundRig r(3, 0.2f);
    r.sc->RoundStart();
    r.sc->Stop();
    r.sc->RoundStart(); // ignored: sound is off
    // Turns sound on again, so the next RoundStart is accepted and there is a pending change to
    // cancel.
    r.sc->AdjustSound(0.2f);
    r.sc->RoundStart(); // pending again, then cancelled by the routines' stop
    r.sc->DeadPanelSounds();
    EXPECT_FALSE(r.sc->phaseChangePending());
    EXPECT_EQ(r.src(1)->clip(), r.sigh);
    // The sigh plays at full volume although the effects are set to 0.2.
    EXPECT_FLOAT_EQ(r.src(1)->volume(), 1.0f);
    EXPECT_TRUE(r.src(1)->isPlaying());
    EXPECT_EQ(r.src(0)->clip(), r.gameOver);
    EXPECT_FALSE(r.src(0)->loop());
    EXPECT_TRUE(r.src(0)->isPlaying());
    // Long enough for the 1.5 s delay of RoundStart to pass and for the unlooped music to end.
    r.h.Seconds(3.05);
    EXPECT_FALSE(r.src(0)->isPlaying());
    EXPECT_EQ(r.src(0)->clip(), r.gameOver) << "NormalTime never replaced it";
}

TEST(SoundControllerPitch, ChangesOnlyTheSourcesPlayingAtThatMoment) {
    SoundRig r(4);
    r.PlayMusic();
    AudioSource* playing = r.sc->PlayOneShot(r.effect, 1.2f);
    AudioSource* ended = r.sc->PlayOneShot(r.shortEffect, 1.0f);
    r.h.Seconds(0.3);
    ASSERT_FALSE(ended->isPlaying());
    // Reaches the music and the running effect. The ended and the unused source keep their pitch,
    // and the stored value is not applied to effects started later.
    r.sc->SetSoundPitch(0.5f);
    EXPECT_FLOAT_EQ(r.sc->pitch, 0.5f);
    EXPECT_FLOAT_EQ(r.src(0)->pitch(), 0.5f);
    EXPECT_FLOAT_EQ(playing->pitch(), 0.5f);
    EXPECT_FLOAT_EQ(ended->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(r.src(3)->pitch(), 1.0f);
    // A later effect starts at its own speed.
    EXPECT_FLOAT_EQ(r.sc->PlayOneShot(r.effect, 0.9f)->pitch(), 0.9f);
}

// ------------------------------------------------------------------ music phases

TEST(SoundControllerPhases, EachPhasePlaysItsMusicAfterItsDelay) {
    struct Case {
        const char* name;
        void (SoundController::*phase)();
        const char* stingerName; // the effect it starts, or nullptr
        double delay;            // seconds before the music starts
        const char* musicName;
    };
    const Case cases[] = {
        {"RoundStart", &SoundController::RoundStart, "stinger", 1.5, "music"},
        {"NormalTime", &SoundController::NormalTime, nullptr, 0, "music"},
        {"RoundEndBoss", &SoundController::RoundEndBoss, "roundEnd", 2.2, "quiet"},
        {"RoundEndHorde", &SoundController::RoundEndHorde, nullptr, 0, "boss"},
        {"BossFight", &SoundController::BossFight, nullptr, 0, "boss"},
        {"QuietTime", &SoundController::QuietTime, nullptr, 0, "quiet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundRig r(3);
        // A clip that none of the phases uses serves as a marker: while it is still set, the
        // change has not happened.
        r.sc->Music->SetClip(r.gameOver);
        r.sc->StartMusic();
        (r.sc->*c.phase)();
        // Phases without a stinger must change the music within the call itself, so no time passes
        // before the checks below.
        if (c.stingerName) {
            EXPECT_FALSE(r.sc->Music->isPlaying()) << "the music stops for the stinger";
            EXPECT_EQ(r.src(1)->clip()->name(), c.stingerName);
            EXPECT_TRUE(r.src(1)->isPlaying());
            // Looks 0.05 s before and 0.05 s after the change: for RoundStart at 1.45 s and 1.55
            // s, for RoundEndBoss at 2.15 s and 2.25 s.
            r.h.Seconds(c.delay - 0.05);
            EXPECT_EQ(r.sc->Music->clip(), r.gameOver);
            EXPECT_FALSE(r.sc->Music->isPlaying());
            r.h.Seconds(0.1);
        }
        ASSERT_NE(r.sc->Music->clip(), nullptr);
        EXPECT_EQ(r.sc->Music->clip()->name(), c.musicName);
        EXPECT_TRUE(r.sc->Music->isPlaying());
        EXPECT_TRUE(r.sc->Music->loop()) << "level musics loop";
        // Longer than the 4 s music, so without looping it would have ended.
        r.h.Seconds(5.0);
        EXPECT_TRUE(r.sc->Music->isPlaying());
    }
}

TEST(SoundControllerPhases, NothingChangesWhileSoundIsDisabled) {
    using Phase = void (SoundController::*)();
    const Phase phases[] = {&SoundController::RoundStart,   &SoundController::NormalTime,
                            &SoundController::RoundEndBoss, &SoundController::RoundEndHorde,
                            &SoundController::BossFight,    &SoundController::QuietTime};
    for (Phase p : phases) {
        SoundRig r(3);
        r.PlayMusic();
        r.sc->Pause();
        (r.sc->*p)();
        // A phase called while sound is off is dropped and not kept for later: after Resume the
        // old music simply goes on.
        EXPECT_FALSE(r.sc->phaseChangePending());
        EXPECT_EQ(r.sc->Music->clip(), r.music);
        // The empty clip shows that no stinger was started either.
        EXPECT_EQ(r.src(1)->clip(), nullptr);
        r.sc->Resume();
        EXPECT_EQ(r.sc->Music->clip(), r.music);
        EXPECT_TRUE(r.sc->Music->isPlaying());
    }
}

TEST(SoundControllerPhases, APauseDuringTheStingerHoldsTheSwitchInGameTime) {
    SoundRig r(3);
    r.sc->RoundStart();
    r.h.Seconds(1.0);
    // The run controller's pause: time scale 0, then the sound controller's.
    r.h->time().timeScale = 0.0f;
    r.sc->Pause();
    // At time scale 0 these 5 s do not count towards the 1.5 s wait.
    r.h.Seconds(5.0);
    EXPECT_EQ(r.sc->Music->clip(), nullptr);
    r.h->time().timeScale = 1.0f;
    r.sc->Resume();
    EXPECT_TRUE(r.src(1)->isPlaying()) << "the stinger goes on";
    // 1.0 s passed before the pause, so this reaches 1.45 s and the next step 1.55 s, either side
    // of the change at 1.5 s.
    r.h.Seconds(0.45);
    EXPECT_EQ(r.sc->Music->clip(), nullptr);
    r.h.Seconds(0.1);
    EXPECT_EQ(r.sc->Music->clip(), r.music);
}

TEST(SoundControllerPhases, ALaterPhaseReplacesAPendingSwitch) {
    SoundRig r(3);
    r.sc->RoundStart();
    r.h.Seconds(0.5);
    r.sc->RoundEndHorde(); // a short horde: the boss comes before the stinger ends
    // Now at 2.5 s, well past the 1.5 s at which the first change was due. Had it survived, it
    // would have replaced the boss music.
    r.h.Seconds(2.0);
    EXPECT_EQ(r.sc->Music->clip(), r.boss);

    // No stinger to wait for: straight to the normal music.
    r.sc->StarHorde.clear();
    // With no stinger clip to pick there is nothing to wait for, and two frames are enough.
    r.sc->RoundStart();
    r.h.Frames(2);
    EXPECT_EQ(r.sc->Music->clip(), r.music);
}

// ------------------------------------------------------------------ steady state

TEST(SoundControllerSteady, EffectsPausesAndPhasesDoNotAllocate) {
    SoundRig r(6);
    r.PlayMusic();
    r.sc->RoundStart(); // warm the routine pool
    r.h.Seconds(2.0);
    // Read after the first RoundStart has run its full course, so its one-time allocations are not
    // counted.
    const uint64_t before = gmtest::ThreadAllocationCount();
    // Each turn replaces the change left pending by the turn before, so cancelling and starting a
    // routine are both covered.
    for (int i = 0; i < 20; ++i) {
        r.sc->PlayOneShot(r.shortEffect, 1.1f);
        r.sc->SetSoundPitch(0.5f);
        r.sc->Pause();
        r.sc->Resume();
        r.sc->RoundStart();
        r.h.Frame();
    }
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
}

// ------------------------------------------------------------------ named sound

TEST(PlaySound, PlaysTheSourceOfTheNamedObject) {
    gmtest::Harness h;
    auto* speaker = h->CreateObject("Speaker")->AddComponent<AudioSource>();
    speaker->SetClip(Clip("click", 0.2));
    auto* ps = h->CreateObject("Button")->AddComponent<game::PlaySound>();
    // An unknown name and an object without a source are both ignored.
    ps->SerchAndPlaySound("Nobody");
    ps->SerchAndPlaySound("Button"); // no source there
    EXPECT_FALSE(speaker->isPlaying());
    // The search goes by the object's name; the clip's own name, "click", plays no part.
    ps->SerchAndPlaySound("Speaker");
    EXPECT_TRUE(speaker->isPlaying());
}

} // namespace
