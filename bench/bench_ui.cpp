// ui_frame: the in-run HUD (30 widgets: bars, counters, pills, icons and hold buttons; 6 texts
// that change every frame, a radial cooldown and a health fill that move) through a whole
// engine frame (layout and input in the UI module's input phase) and the render module's frame
// build (layout again and drawing in canvas pixels), with text rasterised by SDL_ttf.
// Reports microseconds per frame and heap allocations per frame (goal: 0 in steady state).
#include "engine/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/SdlText.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;
using namespace engine::ui;

// Owns the engine and text rasteriser for one run, plus plain pointers to the widgets that Frame
// changes. The text member is declared before the engine because UIModule is given its address, so
// it must outlive the engine.
struct HudBench {
    std::filesystem::path dir;
    platform::SdlText text;
    std::unique_ptr<Engine> e;
    UIModule* ui = nullptr;
    RenderModule* render = nullptr;
    // Filled by Build in a fixed order that Frame relies on: health value, kill count, clock,
    // currency, combo, ammo.
    Text* changing[6] = {};
    Image* healthFill = nullptr;
    Image* cooldown = nullptr;
    int widgets = 0;

    // The directory carries the process id, so two runs at the same time do not share one
    // prefs.json. It is created before the engine, whose constructor already works in dataDir.
    HudBench() {
        dir = std::filesystem::temp_directory_path() /
              ("gravemire-bench-ui-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = GM_SOURCE_ASSETS;
        e = std::make_unique<Engine>(cfg);
        render = e->AddModule(std::make_unique<RenderModule>(*e));
        ui = e->AddModule(std::make_unique<UIModule>(*e, &text));
        ui->LoadDefaultFonts();
        ui->LoadControls();
        Build();
    }
    // The engine goes first, while the rasteriser and its data directory still exist. Removal uses
    // the error_code overload, so a failed delete cannot throw out of the destructor.
    ~HudBench() {
        e.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Build() {
        Engine& en = *e;
        Canvas* hud = CreateCanvas(en, "HUD");
        RectTransform* safe = CreateRect(en, hud->transform(), "Safe", Anchor::Stretch, {}, {});
        safe->fitSafeArea = true;
        Transform* s = safe->transform();
        // Half the height as corner radius gives fully round ends: a pill 54 high gets a radius of
        // 27. The transform is returned so that callers can hang icons and texts under the pill.
        auto pill = [&](const char* n, Anchor a, Vector2 p, Vector2 size) {
            Image* i = CreateImage(en, s, n, a, p, size, Theme::Ink.WithAlpha(0.7f));
            i->cornerRadius = size.y * 0.5f;
            return i->transform();
        };
        Image* badge = CreateImage(en, s, "Badge", Anchor::TopLeft, {24, 18}, {64, 64}, Theme::Red,
                                   ImageShape::Ellipse);
        badge->outlineWidth = 3;
        CreateText(en, badge->transform(), "Plus", Anchor::Stretch, {}, {}, "+", 46, Fonts::Title,
                   Theme::TextLight, 3);
        healthFill = CreateBar(en, s, "Health", Anchor::TopLeft, {78, 32}, {300, 38}, Theme::Green);
        // The value text is attached to the fill's parent, which makes it a sibling of the moving
        // fill and not its child.
        changing[0] = CreateText(en, healthFill->transform()->parent(), "Value", Anchor::Stretch,
                                 {}, {-28, 0}, "100", 30, Fonts::Digits, Theme::TextLight, 3);
        Transform* kills = pill("Kills", Anchor::TopLeft, {24, 92}, {210, 54});
        CreateText(en, kills, "Skull", Anchor::Left, {16, 0}, {40, 44}, "☠", 34, Fonts::Body);
        changing[1] = CreateText(en, kills, "Count", Anchor::Stretch, {18, 0}, {-70, 0}, "0", 42,
                                 Fonts::Digits, Theme::Yellow, 3);
        Transform* time = pill("Time", Anchor::TopLeft, {244, 92}, {134, 54});
        changing[2] = CreateText(en, time, "Clock", Anchor::Stretch, {}, {}, "00:00", 40,
                                 Fonts::Digits, Theme::TextLight, 3);
        Transform* money = pill("Currency", Anchor::TopRight, {-112, 22}, {250, 58});
        CreateImage(en, money, "Brain", Anchor::Left, {10, 0}, {44, 38}, Color::FromRGB(0xff8fb8),
                    ImageShape::Ellipse);
        changing[3] = CreateText(en, money, "Brains", Anchor::Stretch, {30, 0}, {-80, 0}, "0", 42,
                                 Fonts::Digits, Theme::TextLight, 3);
        Image* gem = CreateImage(en, money, "Diamond", Anchor::Right, {-60, 0}, {34, 40},
                                 Theme::Teal, ImageShape::Polygon);
        gem->polygon = {{0.5f, 0}, {1, 0.4f}, {0.5f, 1}, {0, 0.4f}};
        CreateText(en, money, "Diamonds", Anchor::Right, {-12, 0}, {44, 50}, "35", 40,
                   Fonts::Digits, Theme::TextLight, 3);
        Transform* combo = pill("Combo", Anchor::Top, {0, 24}, {150, 60});
        changing[4] = CreateText(en, combo, "Combo", Anchor::Stretch, {}, {}, "x2", 48,
                                 Fonts::Title, Theme::Orange, 4);
        Image* ammoIcon = CreateImage(en, s, "AmmoIcon", Anchor::BottomRight, {-250, -200},
                                      {26, 40}, Theme::Yellow);
        ammoIcon->cornerRadius = 8;
        changing[5] = CreateText(en, s, "Ammo", Anchor::BottomRight, {-150, -200}, {96, 44}, "30",
                                 40, Fonts::Digits, Theme::TextLight, 3);
        // Index 0 makes the left button at x 24 and index 1 the right one at x 196. With a width
        // of 150 the first ends at 174, which leaves a gap of 22.
        for (int i = 0; i < 2; ++i) {
            Button* b = CreateButton(en, s, i ? "Right" : "Left", Anchor::BottomLeft,
                                     {i ? 196.0f : 24.0f, -24}, {150, 150}, "", Theme::Teal);
            b->SetAction(i ? "right" : "left");
            Image* arrow = CreateImage(en, b->transform(), "Arrow", Anchor::Stretch, {}, {-40, -40},
                                       Theme::TextLight, ImageShape::Polygon);
            arrow->polygon = {{0.72f, 0.18f}, {0.72f, 0.82f}, {0.22f, 0.5f}};
        }
        Button* fire = CreateButton(en, s, "Fire", Anchor::BottomRight, {-24, -24}, {176, 176},
                                    "FUEGO", Theme::Red);
        fire->GetComponent<Image>()->shape = ImageShape::Ellipse;
        fire->SetAction("fire");
        Button* air = CreateButton(en, s, "AirStrike", Anchor::BottomRight, {-222, -40}, {120, 120},
                                   "", Theme::Purple);
        air->SetAction("airstrike");
        Image* bolt = CreateImage(en, air->transform(), "Bolt", Anchor::Stretch, {}, {-44, -36},
                                  Theme::Yellow, ImageShape::Star);
        bolt->raycastTarget = false;
        cooldown = CreateImage(en, air->transform(), "Cooldown", Anchor::Stretch, {}, {-8, -8},
                               Theme::Ink.WithAlpha(0.7f), ImageShape::Ellipse);
        // Frame drives this through fillAmount, from 0 up to 239/240 before it starts again.
        cooldown->fillMethod = FillMethod::Radial;
        CreateButton(en, s, "Pause", Anchor::TopRight, {-24, 22}, {72, 58}, "II", Theme::Purple,
                     30);
        std::vector<Graphic*> all;
        // The count comes from the finished tree, so graphics that the Create helpers add by
        // themselves are included. It is taken once because Frame changes values and adds no
        // widgets.
        hud->gameObject()->GetComponentsInChildren<Graphic>(all);
        widgets = static_cast<int>(all.size());
    }

    // Everything shown depends on n alone, so equal frame numbers give equal content from run to
    // run.
    void Frame(int n) {
        // Runs from 100 down to 1 and then jumps back to 100; the bar below uses the same
        // remainder, so at n = 25 the text reads 75 and the fill is 0.75.
        changing[0]->SetInt(100 - n % 100);
        changing[1]->SetInt(1000 + n);
        // Treats n as sixtieths of a second: n = 4500 is 75 seconds and prints 01:15.
        changing[2]->SetFormat("%02d:%02d", (n / 60) / 60 % 60, (n / 60) % 60);
        // Integer division makes this number change on every third frame.
        changing[3]->SetInt(4800 + n / 3);
        changing[4]->SetFormat("x%d", 2 + n % 40);
        changing[5]->SetInt(30 - n % 31);
        healthFill->fillAmount = 1.0f - static_cast<float>(n % 100) / 100.0f;
        // One sweep takes 240 frames, or 4 seconds at the fixed step of 1/60 used below.
        cooldown->fillAmount = static_cast<float>(n % 240) / 240.0f;
        e->Frame(1.0f / 60.0f);
        e->input().BeginFrame();
        render->BuildFrame(1280, 720);
    }
};

// The benchmark library may call this several times with different iteration counts, and each call
// builds a new HUD and warms it up again.
void ui_frame(benchmark::State& state) {
    HudBench b;
    int n = 0;
    // 600 frames cover the longest cycle, the 240-frame cooldown, more than twice, and take the
    // clock through seconds 0 to 9. The counter n carries on into the measured loop, so
    // measurement starts at frame 600.
    for (; n < 600; ++n)
        b.Frame(n); // every digit rasterised, buffers grown to size
    uint64_t allocs = 0;
    double seconds = 0;
    for (auto _ : state) {
        // The allocation counter is read outside the two clock readings, so its own cost stays out
        // of the measured time.
        const uint64_t before = gmtest::ThreadAllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        b.Frame(n++);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += gmtest::ThreadAllocationCount() - before;
        // Makes the vertex data count as used, so the optimiser cannot drop work that leads to it.
        benchmark::DoNotOptimize(b.render->canvasList().vertices.data());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = seconds * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["widgets"] = b.widgets;
    state.counters["nodes"] = b.ui->nodeCount();
    // Vertex and command counts describe the last frame built; they are not averages over the run.
    state.counters["ui_vertices"] = static_cast<double>(b.render->canvasList().vertices.size());
    state.counters["ui_commands"] = static_cast<double>(b.render->canvasList().cmds.size());
}
// The unit affects the library's own time columns; us_per_frame is converted by hand above.
BENCHMARK(ui_frame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
