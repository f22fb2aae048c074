#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using audiotest::kPi;
using audiotest::Sine;

namespace {

std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    m.Render(out.data(), frames);
    return out;
}

double SineAt(double freq, double position, int rate = 48000) {
    return std::sin(2.0 * kPi * freq * position / rate);
}

TEST(Mixer, PitchedSineMatchesComputedSamples) {
    struct Case {
        float pitch;
        float gain;
        int clipRate;
        double tolerance; // integer steps land on samples; others are interpolated linearly
    };
    const Case cases[] = {
        {1.0f, 1.0f, 48000, 1e-6}, {2.0f, 1.0f, 48000, 1e-6}, {3.0f, 0.25f, 48000, 1e-6},
        {0.5f, 0.8f, 48000, 1e-3}, {1.5f, 1.0f, 48000, 1e-3}, {0.25f, 1.0f, 48000, 1e-3},
        {1.0f, 1.0f, 24000, 2e-3}, // a 24 kHz clip plays at its own rate
    };
    const double f = 480.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " rate " << c.clipRate);
        Mixer m;
        VoiceId v = m.Play(Sine(f, 48000, 1.0f, c.clipRate), {c.gain, c.pitch, false});
        ASSERT_TRUE(v.valid());
        auto out = Render(m, 4000);
        double ratio = static_cast<double>(c.pitch) * c.clipRate / 48000.0;
        for (int i = 0; i < 4000; ++i) {
            double expected = c.gain * SineAt(f, i * ratio, c.clipRate);
            ASSERT_NEAR(out[2 * i], expected, c.tolerance) << "frame " << i;
            ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "mono reaches both channels";
        }
    }
}

TEST(Mixer, StereoInt16ClipKeepsItsChannelsAndScale) {
    std::vector<int16_t> s;
    for (int i = 0; i < 4800; ++i) {
        auto v = static_cast<int16_t>(std::lrint(16000.0 * SineAt(480, i)));
        s.push_back(v);
        s.push_back(static_cast<int16_t>(-v / 2));
    }
    Mixer m;
    m.Play(AudioClip::FromInt16("st", 2, 48000, std::move(s)), {1.0f, 2.0f, false});
    auto out = Render(m, 2000);
    for (int i = 0; i < 2000; ++i) {
        double l = 16000.0 / 32768.0 * SineAt(480, 2.0 * i);
        ASSERT_NEAR(out[2 * i], l, 1e-4);
        ASSERT_NEAR(out[2 * i + 1], -l / 2, 1e-4);
    }
}

TEST(Mixer, VoicesSumAndMasterVolumeScalesTheSumThenClamps) {
    Mixer m;
    auto clip = Sine(480, 48000, 0.4f);
    m.Play(clip, {1.0f, 1.0f, false});
    m.Play(clip, {0.5f, 1.0f, false});
    auto out = Render(m, 200);
    for (int i = 0; i < 200; ++i)
        ASSERT_NEAR(out[2 * i], 0.6 * SineAt(480, i), 1e-6);

    m.SetMasterVolume(0.5f);
    EXPECT_EQ(m.masterVolume(), 0.5f);
    out = Render(m, 400);
    // After the master's fade the sum is halved.
    for (int i = Mixer::kRampFrames; i < 400; ++i)
        ASSERT_NEAR(out[2 * i], 0.3 * SineAt(480, 200 + i), 1e-6);
    EXPECT_LT(audiotest::MaxStep(out, 0), 0.6 * 2 * kPi * 480 / 48000 * 1.05);

    Mixer loud;
    auto full = Sine(480, 48000, 1.0f);
    loud.Play(full, {1.0f, 1.0f, false});
    loud.Play(full, {1.0f, 1.0f, false});
    out = Render(loud, 200);
    for (float s : out)
        ASSERT_LE(std::fabs(s), 1.0f);
    EXPECT_EQ(out[2 * 25], 1.0f); // 2 × sin(π/4) clamps
}

TEST(Mixer, LoopSeamIsContinuousAtAnyPitch) {
    // 48 whole periods of a cosine: the clip's end meets its start (at a peak, where a wrong
    // seam shows most), so the seam must be inaudible.
    const double f = 480.0, phase = kPi / 2;
    const uint32_t frames = 4800;
    for (float pitch : {1.0f, 1.37f, 0.61f, 2.9f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        Mixer m;
        m.Play(Sine(f, frames, 1.0f, 48000, phase), {1.0f, pitch, true});
        int n = static_cast<int>(frames / pitch * 3.5); // crosses the seam three times
        auto out = Render(m, n);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(out[2 * i], std::cos(2 * kPi * f * i * pitch / 48000), 1e-3)
                << "frame " << i;
        EXPECT_LT(audiotest::MaxStep(out, 0), 2 * kPi * f * pitch / 48000 * 1.02);
        m.Poll();
        EXPECT_EQ(m.activeVoiceCount(), 1);
    }
}

TEST(Mixer, PauseHoldsThePositionAndResumeContinuesWithoutAClick) {
    const double f = 480.0;
    Mixer m;
    VoiceId v = m.Play(Sine(f, 48000), {1.0f, 1.0f, false});
    auto a = Render(m, 1000);
    m.Pause(v);
    EXPECT_TRUE(m.IsActive(v));
    EXPECT_TRUE(m.IsPaused(v));
    auto b = Render(m, 500);
    m.Resume(v);
    EXPECT_FALSE(m.IsPaused(v));
    auto c = Render(m, 1000);

    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR(a[2 * i], SineAt(f, i), 1e-6);
    // Fading out while the position goes on, then silence.
    for (int i = 0; i < Mixer::kRampFrames; ++i)
        ASSERT_LE(std::fabs(b[2 * i]), std::fabs(SineAt(f, 1000 + i)) + 1e-6);
    for (int i = Mixer::kRampFrames; i < 500; ++i)
        ASSERT_EQ(b[2 * i], 0.0f) << i;
    // Resumed exactly where the fade-out left it.
    const int held = 1000 + Mixer::kRampFrames;
    for (int i = 0; i < Mixer::kRampFrames; ++i)
        ASSERT_LE(std::fabs(c[2 * i]), std::fabs(SineAt(f, held + i)) + 1e-6);
    for (int i = Mixer::kRampFrames; i < 1000; ++i)
        ASSERT_NEAR(c[2 * i], SineAt(f, held + i), 1e-6) << i;

    std::vector<float> all(a);
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    EXPECT_LT(audiotest::MaxStep(all, 0), 2 * kPi * f / 48000 * 1.05) << "a click";
}

TEST(Mixer, StopFadesOutAndFreesTheVoice) {
    Mixer m({2, 64});
    VoiceId v = m.Play(Sine(480, 48000), {1.0f, 1.0f, true});
    Render(m, 100);
    m.Stop(v);
    EXPECT_FALSE(m.IsActive(v));
    auto out = Render(m, 200);
    EXPECT_LT(audiotest::MaxStep(out, 0), 2 * kPi * 480 / 48000 * 1.05);
    for (int i = Mixer::kRampFrames; i < 200; ++i)
        ASSERT_EQ(out[2 * i], 0.0f);
    m.Poll();
    EXPECT_EQ(m.activeVoiceCount(), 0);
    // Both voices are free again.
    EXPECT_TRUE(m.Play(Sine(480, 100), {}).valid());
    EXPECT_TRUE(m.Play(Sine(480, 100), {}).valid());
}

// A voice is active for exactly ceil(frames / step) output frames, whether the mixer computes
// samples or only advances its clock.
TEST(Mixer, VoiceEndsAfterItsLengthOverPitchWithOrWithoutSamples) {
    struct Case {
        float pitch;
        int expectedFrames;
    };
    const Case cases[] = {{1.0f, 1000}, {0.5f, 2000}, {2.0f, 500}, {0.3f, 3334}, {2.7f, 371}};
    for (bool silent : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " silent " << silent);
            Mixer m;
            VoiceId v = m.Play(Sine(480, 1000), {1.0f, c.pitch, false});
            std::vector<float> buf(2 * 4096);
            float* out = silent ? nullptr : buf.data();
            m.Render(out, c.expectedFrames - 1);
            m.Poll();
            EXPECT_TRUE(m.IsActive(v));
            m.Render(out, 1);
            m.Poll();
            EXPECT_FALSE(m.IsActive(v));
        }
    }
}

TEST(Mixer, SilentClockReachesTheSamePositionAsMixing) {
    // Two mixers play the same looping voice; one advances silently for a while. From then on
    // both must produce identical samples.
    auto clip = Sine(337.0, 5000);
    Mixer mixed, silent;
    VoiceId a = mixed.Play(clip, {1.0f, 1.7f, true});
    VoiceId b = silent.Play(clip, {1.0f, 1.7f, true});
    std::vector<float> scratch(2 * 4096);
    for (int i = 0; i < 50; ++i) {
        mixed.Render(scratch.data(), 777);
        silent.Render(nullptr, 777);
    }
    mixed.SetPitch(a, 0.4f);
    silent.SetPitch(b, 0.4f);
    mixed.Render(scratch.data(), 3001);
    silent.Render(nullptr, 3001);
    EXPECT_EQ(Render(mixed, 2000), Render(silent, 2000));
}

TEST(Mixer, StaleIdsDoNotTouchTheVoiceThatReusedTheSlot) {
    Mixer m({1, 64});
    VoiceId first = m.Play(Sine(480, 10), {});
    Render(m, 20);
    m.Poll();
    EXPECT_FALSE(m.IsActive(first));
    VoiceId second = m.Play(Sine(480, 48000), {});
    ASSERT_TRUE(second.valid());
    EXPECT_NE(first, second);
    m.Stop(first);
    m.Pause(first);
    m.SetGain(first, 0.0f);
    Render(m, 10);
    m.Poll();
    EXPECT_TRUE(m.IsActive(second));
    EXPECT_FALSE(m.IsPaused(second));
    EXPECT_NEAR(Render(m, 20)[2 * 10], SineAt(480, 20), 1e-6); // 10 frames in, then 10 more
}

TEST(Mixer, PlayFailsCleanlyWhenEveryVoiceIsBusy) {
    Mixer m({3, 64});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m.Play(Sine(480, 100), {}).valid());
    EXPECT_FALSE(m.Play(Sine(480, 100), {}).valid());
    EXPECT_EQ(m.refusedPlays(), 1u);
    EXPECT_FALSE(m.Play(nullptr, {}).valid());
    Render(m, 100);
    m.Poll();
    EXPECT_TRUE(m.Play(Sine(480, 100), {}).valid());
}

TEST(Mixer, ClipOutlivesTheGameReferenceWhileAVoiceUsesIt) {
    Mixer m;
    std::weak_ptr<const AudioClip> watch;
    {
        ClipRef clip = Sine(480, 48000);
        watch = clip;
        m.Play(std::move(clip), {1.0f, 1.0f, false});
    }
    EXPECT_FALSE(watch.expired());
    auto out = Render(m, 100);
    EXPECT_NEAR(out[2 * 50], SineAt(480, 50), 1e-6);
    m.StopAll();
    Render(m, 100);
    m.Poll();
    EXPECT_TRUE(watch.expired());
}

TEST(Mixer, RenderNeverAllocates) {
    Mixer m;
    auto clip = Sine(480, 48000);
    std::vector<float> out(2 * 512);
    std::vector<VoiceId> ids;
    for (int i = 0; i < 32; ++i)
        ids.push_back(m.Play(clip, {0.1f, 0.5f + i * 0.07f, i % 2 == 0}));
    uint64_t before = gmtest::ThreadAllocationCount();
    for (int b = 0; b < 200; ++b) {
        m.Render(out.data(), 512);
        m.Render(nullptr, 512);
    }
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    for (VoiceId id : ids)
        m.Pause(id);
    before = gmtest::ThreadAllocationCount();
    m.Render(out.data(), 512);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
}

} // namespace
