// player_fire: the practice range with the player holding an automatic weapon's trigger (the
// Uzi: a shot every few frames, a casing and a tracer each) while its water gun launches a
// pooled bubble every 0.4 s, frame by frame. After a 10 s warm-up (pools, the casing pool's
// growth, the timed actions' pools) it reports the cost of a frame and the heap allocations
// per frame over 60 s of game time, which must be 0.
#include "engine/Engine.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/weapons/CasingPool.h"
#include "game/weapons/ProjectilePool.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStats.h"
#include "scenes/Scenes.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Range {
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> e;
    game::PlayerBehaviour* player = nullptr;
    game::Weapon* uzi = nullptr;
    game::Weapon* water = nullptr;
    int frame = 0;

    Range() {
        dir = std::filesystem::temp_directory_path() /
              ("gravemire-bench-player-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = GM_SOURCE_ASSETS;
        cfg.headless = true;
        e = std::make_unique<engine::Engine>(cfg);
        scenes::InstallModules(*e);
        scenes::RegisterAll(*e);
        e->LoadSceneNow("PracticeRange");
        Step();
        player = dynamic_cast<game::PlayerBehaviour*>(game::GameController::Get()->Player);
        game::WeaponController* wc = game::WeaponController::Get();
        uzi = wc->GetWeapon(game::WeaponTypes::Uzi);
        water = wc->GetWeapon(game::WeaponTypes::Water);
        player->SetWeapon(uzi);
        uzi->SetAmmo(1e6f);
        water->Attach(player->transform());
        water->SetAmmo(1e6f);
        player->Fire(nullptr, game::ButtonEventArgs(true));
    }
    ~Range() {
        e.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Step() {
        // A bubble every 0.4 s; the Uzi fires on its own while held.
        if (water && frame % 24 == 0)
            water->Fire(false);
        ++frame;
        e->Frame(kFrame);
        e->input().BeginFrame();
    }
};

void player_fire(benchmark::State& state) {
    Range r;
    for (int i = 0; i < 600; ++i)
        r.Step();
    int shots = 0;
    r.player->OnAmmoChanged().Add(
        [&shots](game::Sender, const game::CounterChangeEventArgs&) { ++shots; });
    uint64_t allocs = 0;
    int64_t frames = 0;
    int casingsMax = 0, bubblesMax = 0;
    for (auto _ : state) {
        const uint64_t before = gmtest::ThreadAllocationCount();
        r.Step();
        const uint64_t d = gmtest::ThreadAllocationCount() - before;
        if (d && std::getenv("GM_BENCH_TRACE"))
            std::fprintf(stderr, "frame %d: %llu allocations, casings out %d, made %d\n", r.frame,
                         static_cast<unsigned long long>(d),
                         game::CasingPool::Get()->casingsSpawned,
                         game::CasingPool::Get()->created());
        allocs += d;
        ++frames;
        casingsMax = std::max(casingsMax, game::CasingPool::Get()->casingsSpawned);
        if (auto* pool = r.e->FindObjectOfType<game::ProjectilePool>())
            bubblesMax = std::max(bubblesMax, pool->spawned[1]);
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["shots"] = shots;
    state.counters["casings_in_flight_max"] = casingsMax;
    state.counters["bubbles_in_flight_max"] = bubblesMax;
    state.counters["game_seconds"] = static_cast<double>(frames) * kFrame;
}
// 60 s of game time.
BENCHMARK(player_fire)->Iterations(3600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
