// gravemire: the game. A window when there is a display; --headless (or no display) runs
// without one for a number of game seconds and prints a JSON summary as the last line.
#include "app/Cli.h"
#include "app/replay/InputScript.h"
#include "app/replay/ReplaySession.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Summary.h"
#include "engine/audio/AudioModule.h"
#include "engine/render/RenderModule.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/ui/UIModule.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlScreenshot.h"
#include "platform/sdl/SdlText.h"
#include "scenes/GameScene.h"
#include "scenes/HudPreview.h"
#include "scenes/Launch.h"
#include "scenes/LaunchScenes.h"
#include "scenes/Scenes.h"
#include "scenes/Services.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr double kDefaultHeadlessSeconds = 60;
// Game seconds a --bot-shop run has for the shop and the menus before the run.
constexpr double kBotShopSeconds = 60;

fs::path FindAssets(const std::string& cli, const char* argv0) {
    if (!cli.empty())
        return fs::path(cli);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = fs::absolute(argv0, ec);
    fs::path dir = exe.parent_path();
    for (fs::path c : {dir / "assets", dir.parent_path() / "assets",
                       dir.parent_path() / "share" / "gravemire" / "assets"})
        if (fs::is_directory(c / "data", ec))
            return c;
    return fs::path(GM_SOURCE_ASSETS);
}

int Fail(int code, const std::string& msg) {
    std::fprintf(stderr, "gravemire: %s\n", msg.c_str());
    return code;
}

// A run asked for on the command line (the bot, a mode or a level) is a game scene; otherwise
// the program starts where the app does.
std::string StartScene(const app::Options& o) {
    if (!o.scene.empty())
        return o.scene;
    if (o.botShop)
        return "Shop";
    const bool runAsked = o.autoplay || !o.mode.empty() || o.level >= 0;
    return runAsked ? "GameScene" : scenes::kFirstScene;
}

// Flags that parse but ask for what the game cannot do; empty when the launch makes sense.
std::string CheckLaunch(const app::Options& o) {
    const std::string scene = StartScene(o);
    if (o.level != -1 && o.mode != "story")
        return "--level needs --mode story";
    // The bot finds the run through the main menu's play button, which is the endless one.
    if (o.botShop && (o.mode == "story" || scene != "Shop"))
        return "--bot-shop plays endless runs from the shop (no --mode story, no --scene)";
    if (o.level > scenes::kStoryLevels)
        return "--level " + std::to_string(o.level) + " is past the last story level (" +
               std::to_string(scenes::kStoryLevels) + ")";
    if (o.hasSafeArea && (o.safeArea[0] + o.safeArea[2] >= static_cast<float>(o.width) ||
                          o.safeArea[1] + o.safeArea[3] >= static_cast<float>(o.height)))
        return "--safe-area leaves nothing of the " + std::to_string(o.width) + "x" +
               std::to_string(o.height) + " screen inside it";
    if (!o.popup.empty()) {
        std::string names;
        bool known = false;
        for (std::string_view n : scenes::kHudPreviewPopups) {
            names += (names.empty() ? "" : ", ") + std::string(n);
            known = known || n == o.popup;
        }
        if (!known)
            return "--popup: no popup \"" + o.popup + "\" (accepted: " + names + ")";
        if (scene != "HudPreview")
            return "--popup opens a popup of the HudPreview scene only (add --scene HudPreview)";
    }
    return {};
}

// Runs one frame; an exception from game code is logged and ends the process with what is
// safe to keep (the settings; the record is saved only at its own points).
template <class Frame> bool GuardedFrame(engine::Engine& e, Frame&& frame) {
    try {
        frame();
        return true;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "gravemire: stopped inside a frame: %s\n", ex.what());
    } catch (...) {
        std::fprintf(stderr, "gravemire: stopped inside a frame by an unknown error\n");
    }
    try {
        e.prefs().Save();
    } catch (...) {
    }
    return false;
}

nlohmann::json Summary(engine::Engine& e, const app::Options& o, double wall) {
    nlohmann::json s;
    s["scene"] = e.activeScene();
    s["seed"] = o.seed;
    s["frames"] = e.time().frameCount;
    s["game_seconds"] = std::round(e.time().time * 1000.0) / 1000.0;
    s["wall_seconds"] = std::round(wall * 1000.0) / 1000.0;
    s["sim_speed"] = wall > 0 ? std::round(e.time().unscaledTime / wall * 10.0) / 10.0 : 0.0;
    for (engine::GameObject* obj : e.objects()) {
        if (!obj)
            continue;
        for (int i = 0; i < obj->componentCount(); ++i)
            if (auto* p = dynamic_cast<engine::ISummaryProvider*>(obj->componentAt(i)))
                p->AddToSummary(s);
    }
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(e.StateHash()));
    s["state_hash"] = hash;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options o;
    app::ParseResult parsed = app::ParseArgs(args, o);
    if (!parsed.ok)
        return Fail(2, parsed.error);
    if (o.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("gravemire %s\n", GM_VERSION);
        return 0;
    }
    if (std::string bad = CheckLaunch(o); !bad.empty())
        return Fail(2, bad);

    app::ReplaySession replay;
    if (!o.replay.empty()) {
        std::string rerr;
        if (!replay.OpenReplay(o, &rerr))
            return Fail(1, rerr);
    }
    std::vector<platform::ScriptedInput> script;
    if (!o.input.empty()) {
        std::string serr;
        if (!app::replay::LoadInputScript(o.input, script, &serr))
            return Fail(2, serr);
    }

    fs::path dataDir = engine::Files::ResolveDataDir(o.dataDir);
    std::string err;
    if (!engine::Files::EnsureWritableDir(dataDir, &err))
        return Fail(1, err);
    fs::path assets = FindAssets(o.assetsDir, argv[0]);
    std::error_code assetsError;
    if (!fs::is_directory(assets / "data", assetsError))
        return Fail(1, "assets folder " + assets.string() + " has no data/ folder" +
                           (assetsError ? " (" + assetsError.message() + ")" : "") +
                           " (use --assets DIR)");

    scenes::Launch() = {o.autoplay, o.mode, o.level, o.popup, o.character, o.botShop};
    // The skeletons are read on other threads while the engine and the scene are made.
    engine::SkeletonCache::Prefetch(assets / "skeletons");

    engine::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.assetsDir = assets;
    cfg.seed = o.seed;

    platform::SdlPlatform window;
    bool headless = o.headless || !o.screenshot.empty();
    if (!headless && !window.Open("Grave Mire", o.width, o.height)) {
        std::fprintf(stderr, "gravemire: no display (%s); running headless\n",
                     window.error().c_str());
        headless = true;
    }
    cfg.headless = headless;
    cfg.repeatable = !o.record.empty() || !o.replay.empty();

    std::unique_ptr<engine::Engine> ep;
    try {
        ep = std::make_unique<engine::Engine>(cfg);
        scenes::InstallModules(*ep, std::make_unique<platform::SdlText>());
        // The desktop has no unusable borders to report; the flag simulates a phone's.
        if (o.hasSafeArea)
            if (auto* ui = engine::ui::UIModule::Find(*ep))
                ui->SetSafeArea({o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]});
        scenes::RegisterAll(*ep);
        scenes::ApplyFirstLaunch(*ep);
    } catch (const std::exception& ex) {
        return Fail(1, ex.what());
    }
    engine::Engine& e = *ep;

    std::string scene = StartScene(o);
    if (!e.HasScene(scene)) {
        std::string names;
        for (auto& n : e.SceneNames())
            names += (names.empty() ? "" : ", ") + n;
        return Fail(2, "unknown scene \"" + scene + "\" (accepted: " + names + ")");
    }
    // The scene lays out (and makes its glyphs) for the screen it starts on; a replay sets
    // its recorded size below.
    if (!headless)
        e.SetScreenSize(window.Size());
    {
        std::string rerr;
        if (!replay.BeforeSceneLoad(e, o, scene, !headless, &rerr))
            return Fail(1, rerr);
    }
    try {
        e.LoadSceneNow(scene);
    } catch (const std::exception& ex) {
        return Fail(1, ex.what());
    }

    if (!headless) {
        std::string rerr;
        auto backend = platform::SdlRenderBackend::ForWindow(window.window(), true, &rerr);
        if (!backend)
            return Fail(1, "cannot create a renderer for the window: " + rerr);
        auto* render = e.GetModule<engine::RenderModule>();
        render->SetBackend(backend.get());
        engine::Log::Info("Renderer: %s%s%s%s", backend->name(),
                          backend->glRenderer().empty() ? "" : " (", backend->glRenderer().c_str(),
                          backend->glRenderer().empty() ? "" : ")");
        if (backend->rasterisesOnCpu())
            engine::Log::Info("Drawn on the CPU: the backdrop is handed over early and repeated "
                              "drawings are stamped");
        auto* audio = e.GetModule<engine::AudioModule>();
        // A recorded or replayed run mixes on the frame clock (what the game hears of its
        // sounds must not hang on the audio thread); the device only plays the result.
        platform::SdlQueuedAudio queued;
        if (replay.active() ? !queued.Start(*audio)
                            : !audio->AttachDevice(std::make_unique<platform::SdlAudioDevice>()))
            engine::Log::Warning("No audio device; playing silently");
        double limit = o.seconds;
        auto w0 = std::chrono::steady_clock::now();
        window.StartFrames();
        bool stopped = false;
        while (!e.quitRequested()) {
            if (!window.PollEvents(e, !replay.replaying()))
                break;
            float dt = window.FrameDelta();
            if (replay.replaying() && !replay.NextFrame(e, dt))
                break;
            replay.BeforeFrame(e, dt, window.delivered());
            if (!GuardedFrame(e, [&] { e.Frame(dt); })) {
                stopped = true;
                break;
            }
            if (int rc = replay.AfterFrame(e)) {
                queued.Stop(*audio);
                return rc;
            }
            if (replay.replaying())
                replay.PaceReplay(dt);
            else
                window.Pace(e);
            if (limit > 0 && e.time().unscaledTime >= limit)
                break;
        }
        // A recording keeps the frame that failed, so its replay fails the same way.
        int replayExit = replay.Finish(e);
        if (stopped) {
            render->SetBackend(nullptr);
            audio->DetachDevice();
            queued.Stop(*audio);
            return 1;
        }
        double wallWindow =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        const platform::FramePacer& pacer = window.pacer();
        engine::Log::Info(
            "%lld frames in %.1f s (%.1f fps, %lld late; work per frame: median %.2f ms, 99th "
            "percentile %.2f ms, slowest %.1f ms; renderer %s)",
            static_cast<long long>(e.time().frameCount), wallWindow,
            wallWindow > 0 ? static_cast<double>(e.time().frameCount) / wallWindow : 0.0,
            static_cast<long long>(pacer.late()), pacer.WorkPercentileMs(0.5),
            pacer.WorkPercentileMs(0.99), pacer.slowestWorkMs(), backend->name());
        e.prefs().Save();
        render->SetBackend(nullptr);
        audio->DetachDevice();
        queued.Stop(*audio);
        return replayExit;
    }

    e.SetScreenSize({o.width, o.height});
    // A screenshot the game takes itself (the share popup) draws offscreen at the run's size.
    std::unique_ptr<platform::SdlRenderBackend> captureBackend;
    if (auto* render = e.GetModule<engine::RenderModule>())
        render->captureBackendFactory = [&captureBackend, &o]() -> engine::RenderBackend* {
            if (!captureBackend)
                captureBackend = platform::SdlRenderBackend::Offscreen(o.width, o.height);
            return captureBackend.get();
        };
    platform::HeadlessPlatform hp(e);
    hp.SetScript(std::move(script));
    double seconds = o.seconds > 0 ? o.seconds : kDefaultHeadlessSeconds;
    auto frames =
        static_cast<long long>(std::ceil(seconds / platform::HeadlessPlatform::FrameStep - 1e-6));
    // --bot-shop: --seconds is the run's own; the shop and the menus before it get their time
    // on top.
    const long long runFrames = frames;
    long long runStart = -1;
    if (o.botShop)
        frames += static_cast<long long>(kBotShopSeconds / platform::HeadlessPlatform::FrameStep);
    auto t0 = std::chrono::steady_clock::now();
    if (replay.replaying()) {
        float dt = 0;
        while (replay.NextFrame(e, dt)) {
            if (!GuardedFrame(e, [&] { e.Frame(dt); }))
                return 1;
            if (int rc = replay.AfterFrame(e))
                return rc;
        }
    } else {
        for (long long i = 0; i < frames && !e.quitRequested(); ++i) {
            if (o.botShop && runStart < 0 && e.activeScene() == "GameScene")
                runStart = i;
            if (runStart >= 0 && i - runStart >= runFrames)
                break;
            hp.Deliver();
            replay.BeforeFrame(e, platform::HeadlessPlatform::FrameStep, hp.delivered());
            if (!GuardedFrame(e, [&] { hp.Advance(); })) {
                replay.Finish(e);
                return 1;
            }
            replay.AfterFrame(e);
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    int replayExit = replay.Finish(e);
    if (!o.screenshot.empty()) {
        std::string serr;
        if (!platform::WriteScreenshot(e, o.screenshot, o.width, o.height, &serr))
            return Fail(1, "--screenshot: " + serr);
    }
    e.prefs().Save();
    std::cout << Summary(e, o, wall).dump() << std::endl;
    return replayExit;
}
