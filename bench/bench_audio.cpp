// audio_mix: 32 voices at pitches from 0.25 to 3 (int16 and float clips, mono and stereo,
// looping so every voice sounds throughout) mixed into one second of 48 kHz stereo, in
// 512-frame callbacks as the SDL device asks for them. Reports the fraction of one core that
// second of audio costs (goal: at most 0.02) and the heap allocations made inside the
// callbacks (must be 0).
#include "engine/audio/Mixer.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <vector>

namespace {

using namespace engine;

ClipRef MakeClip(int i) {
    const int channels = i % 4 == 3 ? 2 : 1;
    const uint32_t frames = 48000 + static_cast<uint32_t>(i) * 997;
    const double f = 110.0 * (1 + i % 7);
    if (i % 2 == 0) {
        std::vector<float> s(frames * static_cast<size_t>(channels));
        for (size_t k = 0; k < s.size(); ++k)
            s[k] =
                0.5f * static_cast<float>(std::sin(6.283185307 * f * double(k / channels) / 48000));
        return AudioClip::FromFloat("f", channels, 48000, std::move(s));
    }
    std::vector<int16_t> s(frames * static_cast<size_t>(channels));
    for (size_t k = 0; k < s.size(); ++k)
        s[k] =
            static_cast<int16_t>(16000 * std::sin(6.283185307 * f * double(k / channels) / 48000));
    return AudioClip::FromInt16("i", channels, 48000, std::move(s));
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void audio_mix(benchmark::State& state) {
    constexpr int kVoices = 32;
    constexpr int kBuffer = 512;
    Mixer mixer;
    std::vector<ClipRef> clips;
    for (int i = 0; i < kVoices; ++i) {
        clips.push_back(MakeClip(i));
        float pitch = 0.25f + 2.75f * static_cast<float>(i) / (kVoices - 1);
        mixer.Play(clips.back(), {1.0f / kVoices, pitch, true});
    }
    std::vector<float> out(kBuffer * 2);
    mixer.Render(out.data(), kBuffer); // the commands are applied here, outside the timing
    uint64_t allocs = 0;
    double cpu = 0;
    for (auto _ : state) {
        double start = ThreadCpuSeconds();
        uint64_t before = gmtest::ThreadAllocationCount();
        for (int done = 0; done < Mixer::kSampleRate; done += kBuffer) {
            mixer.Render(out.data(), kBuffer);
            benchmark::DoNotOptimize(out.data());
        }
        allocs += gmtest::ThreadAllocationCount() - before;
        cpu += ThreadCpuSeconds() - start;
    }
    mixer.Poll();
    if (mixer.activeVoiceCount() != kVoices)
        state.SkipWithError("a voice stopped");
    // Each iteration renders one second (47.9k frames rounded up to whole buffers: 94 × 512).
    const double secondsOfAudio = 94.0 * kBuffer / Mixer::kSampleRate;
    state.counters["core_fraction"] =
        cpu / (static_cast<double>(state.iterations()) * secondsOfAudio);
    state.counters["allocs_in_callback"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(audio_mix)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
