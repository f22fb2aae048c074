// The whole game scene, played by the auto-play bot in endless mode.
//
// game_scene: 120 s of game time headless, no drawing. Reports simulated seconds per wall
// second, the 99th-percentile frame cost and heap allocations per frame after the first 5 s.
// game_scene_render/W/H: the same scene drawn into a 1280x720 and a 2400x1080 window through the
// SDL renderer (run under `xvfb-run -a`; the label names the renderer SDL picked), frames per
// second, the last frame's fill in screens (see game_scene_fill) and the glyphs rasterised in
// the first frame and after it rather than at load. GM_FRAME_PNG=PREFIX writes that frame as
// read back from the window to PREFIX-WxH.png (to compare renderers or builds pixel by pixel).
// game_scene_fill/W/H: the fill per frame, counted, no window needed.
// GM_NO_RENDER_CACHE=1 draws the still backdrop every frame in both (no kept copy).
// GM_NO_EARLY_FLUSH=1 holds the whole frame back until the present (early_flushes counts the
// frame's hand-overs to the GPU before it). GM_NO_STAMPS=1 hands over every copy of a repeated
// drawing (the player's rim) as triangles instead of one drawing stamped off screen.
//
// GM_ALLOC_TRACE=1 prints the stack of every allocation counted after the warm-up to standard
// error (symbolise with addr2line).
//
// Both keep the bot's character alive (its health is refilled between frames when low), so the
// whole time is played on a street that fills up, not on the game-over panel.
#include "engine/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"
#include "game/attacks/SuperAttacksController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemySpawn.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrames = 120 * 60;
constexpr int kWarmFrames = 5 * 60;

// An engine with the program's modules and scenes, in a fresh data folder, the game scene
// loaded with the bot.
struct SceneRun {
    fs::path dir;
    std::unique_ptr<engine::Engine> engine;

    SceneRun(bool headless, const char* tag) {
        dir = fs::temp_directory_path() /
              ("gravemire-bench-" + std::string(tag) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = GM_SOURCE_ASSETS;
        cfg.seed = 1;
        cfg.headless = headless;
        engine = std::make_unique<engine::Engine>(cfg);
        scenes::InstallModules(*engine, std::make_unique<platform::SdlText>());
        scenes::RegisterAll(*engine);
        scenes::Launch() = {true, "endless", -1, ""};
        engine->SetScreenSize({1280, 720});
    }
    ~SceneRun() {
        engine.reset();
        scenes::Launch() = {};
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Load() { engine->LoadSceneNow("GameScene"); }
    // Outside the measured frame: the character never falls.
    void KeepPlayerAlive() const {
        game::GameController* gc = game::GameController::instance;
        auto* p = gc ? dynamic_cast<game::PlayerBehaviour*>(gc->Player) : nullptr;
        if (p && !p->dead && p->health < p->MaxHealth * 0.5f)
            p->health = p->MaxHealth;
    }
    int ZombiesOut() const {
        game::EnemySpawn* s = game::EnemySpawn::Get();
        if (!s)
            return 0;
        int n = 0;
        for (int i = 0; i < s->transform()->childCount(); ++i)
            n += s->transform()->GetChild(i)->gameObject()->activeInHierarchy() ? 1 : 0;
        return n;
    }
    int Kills() const {
        game::GameController* gc = game::GameController::instance;
        return gc ? gc->Zombieskilled() : 0;
    }
};

void PrintAllocation(std::size_t bytes) {
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", bytes);
    (void)!write(2, line, static_cast<size_t>(len));
    backtrace_symbols_fd(frames, n, 2);
}

// Traps the calling thread's allocations while alive, when GM_ALLOC_TRACE is set.
struct TraceAllocations {
    bool on = false;
    explicit TraceAllocations(bool want) : on(want && std::getenv("GM_ALLOC_TRACE")) {
        if (on)
            gmtest::SetThreadAllocationTrap(PrintAllocation);
    }
    ~TraceAllocations() {
        if (on)
            gmtest::SetThreadAllocationTrap(nullptr);
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    return v[i];
}

void game_scene(benchmark::State& state) {
    double wall = 0, p99 = 0, allocsPerFrame = 0;
    int kills = 0, mostZombies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneRun run(true, "scene");
        run.Load();
        platform::HeadlessPlatform hp(*run.engine);
        std::vector<double> frameUs;
        frameUs.reserve(kFrames);
        uint64_t allocs = 0;
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            const uint64_t a0 = gmtest::ThreadAllocationCount();
            const auto t0 = Clock::now();
            {
                TraceAllocations trace(f >= kWarmFrames);
                hp.Frame();
            }
            const auto t1 = Clock::now();
            const uint64_t a1 = gmtest::ThreadAllocationCount();
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            wall += us * 1e-6;
            if (f >= kWarmFrames) {
                frameUs.push_back(us);
                allocs += a1 - a0;
            }
            run.KeepPlayerAlive();
            mostZombies = std::max(mostZombies, run.ZombiesOut());
        }
        state.PauseTiming();
        p99 = Percentile(frameUs, 0.99);
        allocsPerFrame = static_cast<double>(allocs) / static_cast<double>(frameUs.size());
        kills = run.Kills();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["sim_speed"] = 120.0 * iterations / wall;
    state.counters["p99_frame_us"] = p99;
    state.counters["allocs_per_frame"] = allocsPerFrame;
    state.counters["kills"] = kills;
    state.counters["most_zombies"] = mostZombies;
}
BENCHMARK(game_scene)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// game_scene_special/N: the same scene played as character N (1 zombie .. 6 Frankenstein) with
// its special attack started 5 s in (and again whenever the advert renewal is offered); heap
// allocations per frame are counted while the attack runs, after its first 2 s (GM_ALLOC_TRACE
// traces those).
void game_scene_special(benchmark::State& state) {
    constexpr int kStart = 5 * 60, kWarm = 7 * 60, kEnd = 34 * 60;
    double allocsPerFrame = 0;
    int measured = 0, running = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneRun run(true, "special");
        scenes::Launch().character = static_cast<int>(state.range(0));
        run.Load();
        platform::HeadlessPlatform hp(*run.engine);
        uint64_t allocs = 0;
        state.ResumeTiming();
        for (int f = 0; f < kEnd; ++f) {
            game::SuperAttacksController* sac = game::SuperAttacksController::Get();
            if (f == kStart && sac && sac->runningAttack < 0)
                sac->SpecialAttackButtonPressed();
            const bool measure = f >= kWarm && sac && sac->runningAttack >= 0;
            const uint64_t a0 = gmtest::ThreadAllocationCount();
            {
                TraceAllocations trace(measure);
                hp.Frame();
            }
            const uint64_t a1 = gmtest::ThreadAllocationCount();
            if (measure) {
                allocs += a1 - a0;
                ++measured;
            }
            run.KeepPlayerAlive();
        }
        if (game::SuperAttacksController* sac = game::SuperAttacksController::Get())
            running = sac->specialAttacksUsed;
        state.PauseTiming();
        allocsPerFrame = measured ? static_cast<double>(allocs) / measured : -1;
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = allocsPerFrame;
    state.counters["frames_measured"] = measured;
    state.counters["specials_used"] = running;
}
BENCHMARK(game_scene_special)
    ->DenseRange(1, 6)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void game_scene_render(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    platform::SdlPlatform window;
    if (!window.Open("game_scene_render", width, height)) {
        state.SkipWithError(("no display: " + window.error()).c_str());
        return;
    }
    std::string error;
    auto backend = platform::SdlRenderBackend::ForWindow(window.window(), false, &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    SceneRun run(false, "render");
    run.engine->SetScreenSize({width, height});
    auto* render = run.engine->GetModule<engine::RenderModule>();
    render->SetBackend(backend.get());
    render->cacheStillCommands = !std::getenv("GM_NO_RENDER_CACHE");
    if (std::getenv("GM_NO_EARLY_FLUSH"))
        backend->earlyFlush = false;
    if (std::getenv("GM_NO_STAMPS"))
        backend->stampRepeats = false;
    run.Load();
    engine::ui::FontLibrary& fonts = engine::ui::UIModule::Find(*run.engine)->fonts();
    const int glyphsAtLoad = fonts.glyphsRasterised();
    // Warm up: the first horde of zombies on the street, buffers filled.
    int glyphsFirstFrame = 0;
    for (int f = 0; f < kWarmFrames; ++f) {
        window.PollEvents(*run.engine);
        run.engine->Frame(kStep);
        run.KeepPlayerAlive();
        if (f == 0)
            glyphsFirstFrame = fonts.glyphsRasterised() - glyphsAtLoad;
    }
    int64_t frames = 0, cached = 0, redrawn = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        window.PollEvents(*run.engine);
        const uint64_t a0 = gmtest::ThreadAllocationCount();
        {
            TraceAllocations trace(true);
            run.engine->Frame(kStep);
        }
        allocs += gmtest::ThreadAllocationCount() - a0;
        ++frames;
        cached += render->cachedCommands() > 0 ? 1 : 0;
        redrawn += render->cacheRedrawn() ? 1 : 0;
        state.PauseTiming();
        run.KeepPlayerAlive();
        state.ResumeTiming();
    }
    state.SetLabel(backend->name());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["triangles"] = static_cast<double>(render->frame().indices.size() / 3);
    state.counters["zombies"] = run.ZombiesOut();
    state.counters["early_flushes"] = backend->earlyFlushes();
    const engine::FrameCoverage cov = render->MeasureCoverage();
    state.counters["screens_filled"] = cov.Screens();
    state.counters["screens_blended"] = cov.BlendedScreens();
    // Frames that copied the kept still backdrop, and those that had to draw it again.
    state.counters["cached_frames"] = static_cast<double>(cached);
    state.counters["cache_redraws"] = static_cast<double>(redrawn);
    if (const char* prefix = std::getenv("GM_FRAME_PNG")) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        const std::string path = std::string(prefix) + "-" + std::to_string(width) + "x" +
                                 std::to_string(height) + ".png";
        if (!render->Capture(*backend, rgba, w, h) || !platform::SavePng(path, rgba.data(), w, h))
            state.SkipWithError(("cannot write " + path).c_str());
    }
    // Glyphs rasterised in the first frame (what its Start made, such as the advert overlay,
    // before its first draw) and in the frames after it, rather than when the scene loaded.
    state.counters["glyphs_first_frame"] = glyphsFirstFrame;
    state.counters["glyphs_later"] = fonts.glyphsRasterised() - glyphsAtLoad - glyphsFirstFrame;
    render->SetBackend(nullptr);
}
BENCHMARK(game_scene_render)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// game_scene_fill/W/H: the windowed scene (no window needed: a stand-in backend draws nothing)
// at W×H, measured every 10th frame of 60 s after the warm-up; reports the covered target area per
// frame in screens (every triangle counted in full inside the drawn rectangle and its clip,
// overlaps adding up): overall, of it what is blended (the rest is opaque, drawn without blending),
// for the background and foreground layers, and the most in one frame. A count, not a time: the
// fill the backend pays. Draws nothing, keeps a "copy" (so the render module's choices are those of
// a window).
struct FillCounter : engine::RenderBackend {
    int w, h;
    FillCounter(int width, int height) : w(width), h(height) {}
    int OutputWidth() const override { return w; }
    int OutputHeight() const override { return h; }
    void BeginFrame(engine::Color, engine::PixelRect) override {}
    void Submit(const engine::DrawList&) override {}
    void SubmitRange(const engine::DrawList&, size_t, size_t) override {}
    bool BeginCache() override { return true; }
    void EndFrame() override {}
    void UploadTexture(int, int, int, const uint8_t*) override {}
    void ReleaseTexture(int) override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

void game_scene_fill(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    double screens = 0, blended = 0, background = 0, foreground = 0, most = 0;
    int samples = 0;
    for (auto _ : state) {
        SceneRun run(false, "fill");
        run.engine->SetScreenSize({width, height});
        auto* render = run.engine->GetModule<engine::RenderModule>();
        FillCounter counter(width, height);
        render->SetBackend(&counter);
        render->cacheStillCommands = !std::getenv("GM_NO_RENDER_CACHE");
        run.Load();
        for (int f = 0; f < kWarmFrames + 60 * 60; ++f) {
            run.engine->Frame(kStep);
            run.KeepPlayerAlive();
            if (f < kWarmFrames || f % 10 != 0)
                continue;
            const engine::FrameCoverage cov = render->MeasureCoverage();
            screens += cov.Screens();
            blended += cov.BlendedScreens();
            background += cov.LayerScreens(engine::SortingLayer::Background);
            foreground += cov.LayerScreens(engine::SortingLayer::Foreground);
            most = std::max(most, cov.Screens());
            ++samples;
        }
        render->SetBackend(nullptr);
    }
    const double n = std::max(samples, 1);
    state.counters["screens_filled"] = screens / n;
    state.counters["screens_blended"] = blended / n;
    state.counters["background_screens"] = background / n;
    state.counters["foreground_screens"] = foreground / n;
    state.counters["most_screens"] = most;
}
BENCHMARK(game_scene_fill)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
