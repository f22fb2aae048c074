// synth_load: the library's load on one thread: reading assets/data/sounds.json and
// music.json and rendering every effect (goal: under 300 ms); songs render when first asked
// for, so each song's render is reported beside it (song_ms: the slowest, music_ms: all).
// synth_load_background: the game's way, the library rendering on its worker threads while the
// main thread runs engine frames. Reports how long Load keeps the main thread (the delay of the
// first frame), the longest frame while rendering, when the effects are ready and when the
// level music asked for after them is.
//
// bench_sound --record=DIR writes each music loop, played twice through the engine's headless
// mixer (AudioModule's sink), and one WAV of every effect in turn, to DIR for measuring
// (sox FILE -n stat) or listening; then exits.
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Wav.h"
#include "game/sound/ClipLibrary.h"
#include "game/sound/Sequencer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Asset(const char* name) {
    return fs::path(GM_SOURCE_ASSETS) / "data" / name;
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void SynthLoad(benchmark::State& state) {
    double parse = 0, effects = 0, music = 0, slowestSong = 0;
    size_t clips = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine::DataFile sf = engine::DataFile::Load(Asset("sounds.json"));
        game::SoundFile sounds = game::ParseSoundFile(sf.Root());
        game::MusicBook book = game::LoadMusic(Asset("music.json"));
        auto t1 = Clock::now();
        std::vector<engine::ClipRef> out;
        for (const engine::SoundRecipe& r : sounds.sounds)
            out.push_back(engine::AudioClip::ToInt16(engine::Synthesize(r)));
        auto t2 = Clock::now();
        for (const game::MusicSong& s : book.songs) {
            auto s0 = Clock::now();
            out.push_back(game::RenderSong(book, s));
            slowestSong = std::max(slowestSong, Ms(s0, Clock::now()));
        }
        auto t3 = Clock::now();
        benchmark::DoNotOptimize(out.data());
        parse += Ms(t0, t1);
        effects += Ms(t1, t2);
        music += Ms(t2, t3);
        clips = out.size();
        out.clear();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["parse_ms"] = parse / n;
    state.counters["effects_ms"] = effects / n;
    state.counters["music_ms"] = music / n;
    state.counters["song_ms"] = slowestSong;
    state.counters["load_ms"] = (parse + effects) / n;
    state.counters["clips"] = static_cast<double>(clips);
}
BENCHMARK(SynthLoad)->Name("synth_load")->Unit(benchmark::kMillisecond)->Iterations(3);

void SynthLoadBackground(benchmark::State& state) {
    double load = 0, frame = 0, effects = 0, all = 0;
    size_t workers = 0;
    for (auto _ : state) {
        fs::path dir = fs::temp_directory_path() / "gravemire-bench-sound";
        fs::create_directories(dir);
        engine::EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = GM_SOURCE_ASSETS;
        engine::Engine e(cfg);
        engine::AudioModule::For(e);
        e.Frame(1.0f / 60);
        game::ClipLibrary lib;
        auto t0 = Clock::now();
        lib.Load(Asset("sounds.json"), Asset("music.json"));
        auto t1 = Clock::now();
        double longest = 0;
        bool asked = false;
        while (!asked || !lib.TryGet("DefaultMusic")) {
            auto f0 = Clock::now();
            e.Frame(1.0f / 60);
            longest = std::max(longest, Ms(f0, Clock::now()));
            if (!asked && lib.effectsMilliseconds() > 0) {
                asked = true;
                lib.TryGet("DefaultMusic");
            }
        }
        all += Ms(t0, Clock::now());
        workers = lib.workers();
        load += Ms(t0, t1);
        frame += longest;
        effects += lib.effectsMilliseconds();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_blocks_ms"] = load / n;
    state.counters["longest_frame_ms"] = frame / n;
    state.counters["effects_ready_ms"] = effects / n;
    state.counters["music_ready_ms"] = all / n;
    state.counters["workers"] = static_cast<double>(workers);
}
BENCHMARK(SynthLoadBackground)
    ->Name("synth_load_background")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// --- recording ---

struct Recorder {
    std::vector<float> samples;
    void Take(const float* stereo, int frames) {
        samples.insert(samples.end(), stereo, stereo + static_cast<size_t>(frames) * 2);
    }
};

int Record(const fs::path& dir) {
    fs::create_directories(dir);
    game::ClipLibrary lib;
    lib.Load(Asset("sounds.json"), Asset("music.json"));
    lib.WaitAll();
    engine::EngineConfig cfg;
    cfg.dataDir = fs::temp_directory_path() / "gravemire-bench-sound";
    fs::create_directories(cfg.dataDir);
    cfg.assetsDir = GM_SOURCE_ASSETS;
    engine::Engine e(cfg);
    engine::AudioModule& audio = engine::AudioModule::For(e);
    Recorder rec;
    audio.SetHeadlessSink([&rec](const float* s, int n) { rec.Take(s, n); });
    auto* source = e.CreateObject("Speaker")->AddComponent<engine::AudioSource>();

    auto write = [&](const std::string& name) {
        std::string error;
        const fs::path file = dir / (name + ".wav");
        if (!engine::WriteWav(file, rec.samples.data(), rec.samples.size() / 2, 2,
                              engine::Mixer::kSampleRate, engine::WavEncoding::Float32, &error)) {
            std::fprintf(stderr, "bench_sound: %s\n", error.c_str());
            return false;
        }
        std::printf("%s  %.2f s\n", file.string().c_str(),
                    static_cast<double>(rec.samples.size() / 2) / engine::Mixer::kSampleRate);
        rec.samples.clear();
        return true;
    };
    auto run = [&](double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds * 60.0));
        for (int i = 0; i < frames; ++i)
            e.Frame(1.0f / 60);
    };

    // Each loop twice, starting exactly on a frame, so the seam sits in the middle.
    for (const std::string& name : lib.MusicNames()) {
        engine::ClipRef clip = lib.Get(name);
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
        run(2.0 * clip->length());
        source->Stop();
        run(0.05);
        const size_t keep = static_cast<size_t>(2.0 * clip->frames()) * 2;
        if (rec.samples.size() > keep)
            rec.samples.resize(keep);
        if (!write(name))
            return 1;
    }
    // Every effect in turn with a little silence between.
    for (const std::string& name : lib.SoundNames()) {
        source->SetLoop(false);
        source->SetClip(lib.Get(name));
        source->Play();
        run(lib.Get(name)->length() + 0.35);
    }
    return write("effects") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--record=", 9) == 0)
            return Record(argv[i] + 9);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
