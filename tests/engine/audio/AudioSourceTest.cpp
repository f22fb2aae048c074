#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioModule.h"
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using audiotest::Sine;

namespace {

// Clip lengths are whole numbers of 1/60 s frames, so an end falls exactly on a frame.
ClipRef Seconds(double s) {
    return audiotest::Silence(static_cast<uint32_t>(s * 48000));
}

AudioSource* MakeSource(gmtest::Harness& h, ClipRef clip) {
    auto* src = h->CreateObject("speaker")->AddComponent<AudioSource>();
    src->SetClip(std::move(clip));
    return src;
}

// Frames until the source stops playing (at most limit).
int FramesUntilSilent(gmtest::Harness& h, AudioSource* src, int limit = 1000) {
    int n = 0;
    while (src->isPlaying() && n < limit) {
        h.Frame();
        ++n;
    }
    return n;
}

TEST(AudioSource, WithNoDevicePlaysForClipLengthOverPitch) {
    struct Case {
        double clipSeconds;
        float pitch;
        float timeScale; // audio runs on unscaled time
        int frames;
    };
    const Case cases[] = {
        {0.5, 0.5f, 1.0f, 60},  {0.5, 1.0f, 1.0f, 30},  {0.5, 2.0f, 1.0f, 15},
        {1.0, 0.5f, 0.0f, 120}, {0.25, 0.1f, 1.0f, 60}, // pitch is clamped to 0.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " scale " << c.timeScale);
        gmtest::Harness h;
        h->time().timeScale = c.timeScale;
        AudioSource* src = MakeSource(h, Seconds(c.clipSeconds));
        src->SetPitch(c.pitch);
        EXPECT_FALSE(src->isPlaying());
        src->Play();
        EXPECT_TRUE(src->isPlaying());
        EXPECT_EQ(FramesUntilSilent(h, src), c.frames);
    }
}

TEST(AudioSource, PauseStopsTheClockAndUnPauseOrPlayResumesIt) {
    for (bool resumeWithPlay : {false, true}) {
        gmtest::Harness h;
        AudioSource* src = MakeSource(h, Seconds(1.0));
        src->Play();
        h.Frames(30);
        src->Pause();
        EXPECT_FALSE(src->isPlaying());
        h.Frames(100);
        EXPECT_FALSE(src->isPlaying());
        if (resumeWithPlay)
            src->Play();
        else
            src->UnPause();
        EXPECT_TRUE(src->isPlaying());
        // Half the clip is left (plus the pause's 1.3 ms fade, under a frame).
        EXPECT_EQ(FramesUntilSilent(h, src), 30);
    }
}

TEST(AudioSource, PitchChangeWhilePlayingChangesTheTimeLeft) {
    gmtest::Harness h;
    AudioSource* src = MakeSource(h, Seconds(1.0));
    src->Play();
    h.Frames(30);
    src->SetPitch(0.5f); // the death slow motion: the second half lasts twice as long
    EXPECT_EQ(FramesUntilSilent(h, src), 60);
}

TEST(AudioSource, LoopKeepsPlayingUntilStoppedAndPlayRestarts) {
    gmtest::Harness h;
    AudioSource* src = MakeSource(h, Seconds(0.25));
    src->SetLoop(true);
    src->Play();
    h.Frames(100);
    EXPECT_TRUE(src->isPlaying());
    src->SetLoop(false); // the current pass finishes: 100 frames = 6.67 passes
    EXPECT_EQ(FramesUntilSilent(h, src), 5);
    src->Play();
    h.Frames(10);
    src->Play(); // restarts from the top
    EXPECT_EQ(FramesUntilSilent(h, src), 15);
    src->SetLoop(true);
    src->Play();
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, OneShotsLayerOverTheClipAndKeepIt) {
    gmtest::Harness h;
    ClipRef music = Seconds(2.0);
    AudioSource* src = MakeSource(h, music);
    src->PlayOneShot(Seconds(0.5));
    src->PlayOneShot(Seconds(0.25), 0.5f);
    EXPECT_EQ(src->clip(), music);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(FramesUntilSilent(h, src), 30); // the longer one-shot
    src->PlayOneShot(Seconds(1.0));
    h.Frames(10);
    src->SetPitch(2.0f); // pitch reaches one-shots too: 50 frames left at pitch 1 take 25
    EXPECT_EQ(FramesUntilSilent(h, src), 25);
    src->PlayOneShot(Seconds(1.0));
    src->Stop(); // stops one-shots as well
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, DisabledOrInactiveSourceStopsAndIgnoresPlay) {
    gmtest::Harness h;
    AudioSource* src = MakeSource(h, Seconds(1.0));
    src->Play();
    h.Frames(5);
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    src->PlayOneShot(Seconds(1.0));
    src->SetEnabled(true);
    EXPECT_FALSE(src->isPlaying()) << "enabling does not resume";

    src->Play();
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->gameObject()->SetActive(true);
    EXPECT_FALSE(src->isPlaying());

    src->playOnAwake = true;
    src->gameObject()->SetActive(false);
    src->gameObject()->SetActive(true);
    EXPECT_TRUE(src->isPlaying());

    src->SetClip(nullptr);
    EXPECT_FALSE(src->isPlaying()) << "a new clip stops the old one";
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, MutedSourceKeepsItsClock) {
    gmtest::Harness h;
    AudioSource* src = MakeSource(h, Seconds(0.5));
    src->SetMute(true);
    src->Play();
    EXPECT_EQ(FramesUntilSilent(h, src), 30);
}

TEST(AudioSource, HeadlessSinkHearsVolumePitchAndMute) {
    gmtest::Harness h;
    AudioModule& audio = AudioModule::For(h.engine());
    std::vector<float> heard;
    heard.reserve(48000);
    audio.SetHeadlessSink(
        [&heard](const float* s, int frames) { heard.insert(heard.end(), s, s + 2 * frames); });
    auto* src = MakeSource(h, Sine(480, 48000));
    src->SetVolume(0.5f);
    src->SetPitch(2.0f);
    src->Play();
    h.Frame();
    ASSERT_EQ(heard.size(), 1600u);
    for (int i = 0; i < 800; ++i)
        ASSERT_NEAR(heard[2 * i], 0.5 * std::sin(2 * audiotest::kPi * 480 * 2 * i / 48000), 1e-5);
    src->SetMute(true);
    h.Frame();
    for (size_t i = 1600 + 2 * Mixer::kRampFrames; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 0.0f);
    EXPECT_TRUE(src->isPlaying());
}

TEST(AudioSource, DestroyedSourcesGiveTheirVoicesBack) {
    gmtest::Harness h;
    Mixer& mixer = AudioModule::For(h.engine()).mixer();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 10; ++i) {
        sources.push_back(MakeSource(h, Seconds(5.0)));
        sources.back()->Play();
        sources.back()->PlayOneShot(Seconds(5.0));
    }
    h.Frame();
    EXPECT_EQ(mixer.activeVoiceCount(), 20);
    for (AudioSource* s : sources)
        h->Destroy(s->gameObject());
    h.Frames(2);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    EXPECT_EQ(mixer.droppedCommands(), 0u);
}

TEST(AudioSource, PlayingPitchingAndTheAudioClockDoNotAllocate) {
    gmtest::Harness h;
    AudioModule& audio = AudioModule::For(h.engine());
    ClipRef shot = Seconds(0.1), music = Seconds(1.0);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i)
        sources.push_back(MakeSource(h, music));
    h.Frame();
    uint64_t before = gmtest::ThreadAllocationCount();
    for (int frame = 0; frame < 120; ++frame) {
        for (AudioSource* s : sources) {
            if (!s->isPlaying())
                s->Play();
            s->PlayOneShot(shot, 0.5f);
            s->SetPitch(frame % 2 ? 0.5f : 1.0f);
            s->SetVolume(0.7f);
        }
        if (frame % 30 == 0)
            sources[0]->Stop();
        audio.OnInput();
        audio.OnLateUpdate(); // the silent clock, as a frame runs it
    }
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
}

} // namespace
