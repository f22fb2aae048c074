// hud_frame: the game scene's HUD as the builder lays it out (buttons, counters, combo, life
// and boss bars, and its popups built and hidden) with the run controller driving it: each
// frame a kill (kill counter bump, combo bounce), a shot (ammunition), experience, and every
// few frames a brain and a hit on the life bar. One whole engine frame (layout and input in the
// UI module, the run controller, the animators) plus the render module's frame build (layout
// again and drawing in canvas pixels), text rasterised by SDL_ttf. Reports microseconds per
// frame and heap allocations per frame (goal: 0 in steady state).
#include "engine/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIModule.h"
#include "game/hud/RunHud.h"
#include "game/hud/UIController.h"
#include "game/run/GameController.h"
#include "game/shared/IRunPlayer.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Scenes.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace engine;
using namespace game;

struct Player : Component, IRunPlayer {
    float hp = 100;
    GameEvent<CounterChangeEventArgs> ammo;
    GameEvent<PickupButtonChangeEventArgs> pickup;
    void MoveLeft(Sender, const ButtonEventArgs&) override {}
    void MoveRight(Sender, const ButtonEventArgs&) override {}
    void Fire(Sender, const ButtonEventArgs&) override {}
    void PickItem(Sender, const ButtonEventArgs&) override {}
    GameEvent<CounterChangeEventArgs>& OnAmmoChanged() override { return ammo; }
    GameEvent<PickupButtonChangeEventArgs>& OnPickupButtonStateChange() override { return pickup; }
    void SetSpeed() override {}
    bool isNearDeath() const override { return false; }
    bool isUndamaged() const override { return false; }
    float health() const override { return hp; }
    float MaxHealth() const override { return 100; }
    void SetHealth(float h) override { hp = h; }
    Component* skeleton() override { return nullptr; }
    void SetForceDeath(bool) override {}
    IWeapon* GetWeapon() override { return nullptr; }
    void SetAllToSexyState() override {}
    void TakeDamage(Vector2, float, WeaponTypes) override {}
    void Heal(float) override {}
    void SetWeapon(IWeapon*) override {}
};

struct HudBench {
    std::filesystem::path dir;
    std::unique_ptr<Engine> e;
    RenderModule* render = nullptr;
    ui::UIModule* ui = nullptr;
    GameController* gc = nullptr;
    Player* player = nullptr;
    hud::RunHud hud;

    HudBench() {
        dir = std::filesystem::temp_directory_path() /
              ("gravemire-bench-hud-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = GM_SOURCE_ASSETS;
        e = std::make_unique<Engine>(cfg);
        scenes::InstallModules(*e, std::make_unique<platform::SdlText>());
        render = e->GetModule<RenderModule>();
        ui = ui::UIModule::Find(*e);
        e->RegisterScene("HudBench", [this](Engine& en) { Build(en); });
        e->LoadSceneNow("HudBench");
    }
    ~HudBench() {
        e.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Build(Engine& en) {
        player = en.CreateObject("Player")->AddComponent<Player>();
        GameObject* go = en.CreateObject("GameController");
        go->SetTag(std::string(GameController::TAG));
        gc = go->AddComponent<GameController>();
        gc->Player = player;
        hud = hud::BuildRunHud(en);
        hud::WireRunHud(*gc, hud);
        hud.controller->EnemyBossHealthBar->SetActive(true);
        hud.airStrike->gameObject()->SetActive(true);
    }

    void Frame(int n) {
        gc->OnZombieDeath(n % 7 == 0 ? EnemyTypes::Big : EnemyTypes::Basic, WeaponTypes::Pistol);
        gc->AddExperience(25);
        player->ammo.Raise(player, CounterChangeEventArgs(static_cast<float>(30 - n % 31)));
        if (n % 5 == 0)
            gc->OnBrainPickup();
        if (n % 3 == 0) {
            player->hp = static_cast<float>(100 - n % 100);
            gc->UpdateLifeBar();
        }
        e->Frame(1.0f / 60.0f);
        e->input().BeginFrame();
        render->BuildFrame(1280, 720);
    }
};

void hud_frame(benchmark::State& state) {
    HudBench b;
    int n = 0;
    for (; n < 900; ++n)
        b.Frame(n); // every digit rasterised, buffers and handler lists grown to size
    uint64_t allocs = 0;
    double seconds = 0;
    for (auto _ : state) {
        const uint64_t before = gmtest::ThreadAllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        b.Frame(n++);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += gmtest::ThreadAllocationCount() - before;
        benchmark::DoNotOptimize(b.render->canvasList().vertices.data());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = seconds * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["nodes"] = b.ui->nodeCount();
    state.counters["ui_vertices"] = static_cast<double>(b.render->canvasList().vertices.size());
    state.counters["ui_commands"] = static_cast<double>(b.render->canvasList().cmds.size());
}
BENCHMARK(hud_frame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
