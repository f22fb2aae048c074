// The SDL device path end to end, without a sound card: SDL's "disk" driver runs the real
// audio thread and callback at the device's pace and writes what it was given to a file.
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

using namespace engine;

namespace {

TEST(SdlAudioDevice, PlaysPitchedSoundOnTheDeviceThread) {
    gmtest::TempDir dir;
    const auto file = dir.path() / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::vector<float> written;
    {
        gmtest::Harness h;
        AudioModule& audio = AudioModule::For(h.engine());
        bool started = audio.AttachDevice(std::make_unique<platform::SdlAudioDevice>(512));
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        if (!started)
            GTEST_SKIP() << "SDL has no disk audio driver here";
        ASSERT_TRUE(audio.hasDevice());

        auto* src = h->CreateObject("speaker")->AddComponent<AudioSource>();
        src->SetClip(audiotest::Sine(480, 12000, 0.5f)); // 0.25 s
        src->SetPitch(2.0f);                             // heard as 960 Hz for 0.125 s
        src->Play();
        auto start = std::chrono::steady_clock::now();
        while (src->isPlaying() &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            h.Frame();
        }
        double heldFor =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(src->isPlaying());
        // The device pulls in real time: isPlaying follows it, a few buffers late at most.
        EXPECT_GT(heldFor, 0.1);
        EXPECT_LT(heldFor, 1.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        audio.DetachDevice();
    }
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    written.resize(static_cast<size_t>(in.tellg()) / sizeof(float));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(written.data()),
            static_cast<std::streamsize>(written.size() * sizeof(float)));

    size_t first = 0, last = 0;
    for (size_t i = 0; i < written.size(); i += 2)
        if (written[i] != 0.0f) {
            if (!first)
                first = i / 2 + 1;
            last = i / 2;
        }
    ASSERT_GT(first, 0u) << "the device wrote only silence";
    --first;
    // 6000 frames of sound (0.25 s of clip at pitch 2); the edges lose a sample or two at zero
    // crossings.
    EXPECT_NEAR(double(last - first + 1), 6000.0, 3.0);
    int crossings = 0;
    for (size_t i = first + 1; i <= last; ++i)
        if (written[2 * (i - 1)] < 0 && written[2 * i] >= 0)
            ++crossings;
    EXPECT_NEAR(crossings / ((last - first + 1) / 48000.0), 960.0, 12.0);
    float peak = 0;
    for (size_t i = first; i <= last; ++i)
        peak = std::max(peak, std::fabs(written[2 * i]));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

} // namespace
