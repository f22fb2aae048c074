// One frame of the game scene's logic with N zombies out (physics, zombie AI, the spawner, the
// pickups and faders, skeleton animation and posing; no drawing), against the Box2D step alone
// for the same bodies. The street is 100 units wide; the player jumps between its two halves
// every 8 s, so the zombies keep walking, turning and, where they reach it, biting; one zombie
// dies every half second (its brain drops, its body fades, it goes back to its pool) and
// another comes out, so the number out stays at N.
//
// Counters: us_per_zombie (µs of frame per zombie), allocs_per_frame (heap allocations of the
// main thread per frame, goal 0), frame_over_physics (frame time over the time of the Box2D
// steps the frame runs, goal <= 3), steps_per_frame.
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/colour/ColorSwapData.h"
#include "game/colour/ColorSwapperPool.h"
#include "game/pickups/PickupArt.h"
#include "game/pickups/PickupsData.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/run/GameController.h"
#include "game/shared/IRunPlayer.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemyData.h"
#include "game/zombies/EnemySpawn.h"
#include "game/zombies/ZombieTemplates.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;
using namespace game;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFloorY = -2.370101f;

// A player that cannot die: zombies bite it without end.
class BenchPlayer : public Component, public IRunPlayer {
public:
    void MoveLeft(Sender, const ButtonEventArgs&) override {}
    void MoveRight(Sender, const ButtonEventArgs&) override {}
    void Fire(Sender, const ButtonEventArgs&) override {}
    void PickItem(Sender, const ButtonEventArgs&) override {}
    GameEvent<CounterChangeEventArgs>& OnAmmoChanged() override { return ammo_; }
    GameEvent<PickupButtonChangeEventArgs>& OnPickupButtonStateChange() override { return pick_; }
    void SetSpeed() override {}
    bool isNearDeath() const override { return false; }
    bool isUndamaged() const override { return false; }
    float health() const override { return 100; }
    float MaxHealth() const override { return 100; }
    void SetHealth(float) override {}
    Component* skeleton() override { return nullptr; }
    void SetForceDeath(bool) override {}
    IWeapon* GetWeapon() override { return nullptr; }
    void SetAllToSexyState() override {}
    void TakeDamage(Vector2, float, WeaponTypes) override { ++bites; }
    void Heal(float) override {}
    void SetWeapon(IWeapon*) override {}
    int bites = 0;

private:
    GameEvent<CounterChangeEventArgs> ammo_;
    GameEvent<PickupButtonChangeEventArgs> pick_;
};

int LayerOf(Engine& e, std::string_view n) {
    return std::max(0, PhysicsModule::Of(e)->NameToLayer(n));
}

struct Street {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    EnemySpawn* spawner = nullptr;
    BenchPlayer* player = nullptr;
    std::vector<EnemyAI*> zombies; // every zombie made
    float nextKill = 0.5f, nextJump = 8;
    int side = 1, killCursor = 0;

    explicit Street(int n) {
        dir = std::filesystem::temp_directory_path() /
              ("gravemire-bench-game-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        std::filesystem::create_directories(dir);
        EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = GM_SOURCE_ASSETS;
        engine = std::make_unique<Engine>(cfg);
        PhysicsModule::Install(*engine);
        Engine& e = *engine;

        auto data = std::make_shared<const EnemiesData>(
            EnemiesData::Load(e.AssetPath("data/enemies.json")));
        SpawnerData sd = SpawnerData::Load(e.AssetPath("data/spawner.json"));
        sd.chance = sd.chanceHorde = {0, 0, 0, 0};
        sd.normalTimeDuration = 1e6f;
        // Room for N out plus the bodies still fading.
        const int spare = 24;
        sd.MaxEnemyPoolSize = {n * 6 / 10 + spare, n * 2 / 10 + spare, n * 2 / 10 + spare, 1};
        RegisterZombieTemplates(e, data);
        RegisterPickupTemplates(e, PickupsSettings::Load(e.AssetPath("data/pickups.json")));

        GameObject* floor = e.CreateObject("Floor");
        floor->SetTag("Floor");
        floor->SetLayer(LayerOf(e, "Floor"));
        floor->transform()->SetPosition({0, kFloorY - 1, 0});
        floor->AddComponent<BoxCollider2D>(Vector2{120, 2});
        e.CreateObject("PlayerLimitLeft")->transform()->SetPosition({-50, kFloorY, 0});
        e.CreateObject("PlayerLimitRight")->transform()->SetPosition({50, kFloorY, 0});

        GameObject* p = e.CreateObject("Player");
        p->SetTag("Player");
        p->SetLayer(LayerOf(e, "Player"));
        p->transform()->SetPosition({25, kFloorY, 0});
        p->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        p->AddComponent<BoxCollider2D>(Vector2{0.6f, 1.9f}, Vector2{0, 0.95f});
        player = p->AddComponent<BenchPlayer>();

        GameObject* f = e.CreateObject("ColorSwapperPool");
        auto* faders = f->AddComponent<ColorSwapperPool>();
        faders->Apply(ColorSwapSettings::Load(e.AssetPath("data/faders.json")));
        faders->poolCount = 24;
        GameObject* pickups = e.CreateObject("PoolOfPickups");
        pickups->SetActive(false);
        auto* pool = pickups->AddComponent<PoolOfPickups>();
        pool->Apply(PickupsSettings::Load(e.AssetPath("data/pickups.json")));

        GameObject* s = e.CreateObject("EnemySpawn");
        spawner = s->AddComponent<EnemySpawn>();
        spawner->SpawnPositionA = e.CreateObject("A")->transform();
        spawner->SpawnPositionB = e.CreateObject("B")->transform();
        spawner->Apply(sd);
        spawner->SpawnPositionA->SetPosition({48, kFloorY, 0});
        spawner->SpawnPositionB->SetPosition({-48, kFloorY, 0});
        spawner->EnemyPrefab.clear();
        for (int k = 0; k < PooledEnemyKinds; ++k)
            spawner->EnemyPrefab.push_back(ZombieTemplateName(static_cast<EnemyTypes>(k)));

        GameObject* g = e.CreateObject("GameController");
        g->SetTag("GameController");
        auto* gc = g->AddComponent<GameController>();
        gc->Player = player;
        gc->GoPoolOfPicups = pickups;
        gc->enemySpawn = spawner;
        e.Frame(kFrame); // the run starts: pools filled

        Collect();
        // N out, spread over the street.
        for (int i = 0; i < n; ++i) {
            SpawnOne(i);
            if (EnemyAI* z = Newest())
                z->transform()->SetPosition(
                    {-45.0f + 90.0f * static_cast<float>(i) / n, kFloorY, 0});
        }
    }

    ~Street() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Every zombie made so far (a pool that ran dry grew).
    void Collect() {
        zombies.clear();
        for (int i = 0; i < spawner->transform()->childCount(); ++i)
            if (auto* z = spawner->transform()->GetChild(i)->gameObject()->GetComponent<EnemyAI>())
                zombies.push_back(z);
    }

    EnemyAI* Newest() {
        // The zombie spawned last: the one whose pool just lost its front.
        return last_;
    }

    void SpawnOne(int i) {
        const int roll = i % 10;
        SpawnKind(roll < 6 ? 0 : (roll < 8 ? 1 : 2));
    }

    void SpawnKind(int kind) {
        auto& pool = spawner->enemyPool[static_cast<size_t>(kind)];
        last_ = pool.empty() ? nullptr : pool.front()->GetComponent<EnemyAI>();
        spawner->SpawnEnemy(kind);
    }

    // The scripted part of a frame: a kill every half second, a replacement, the player's
    // jumps. Then the engine's frame.
    void Frame() {
        const float t = static_cast<float>(engine->time().time);
        if (t >= nextKill) {
            nextKill += 0.5f;
            for (size_t tries = 0; tries < zombies.size(); ++tries) {
                EnemyAI* z = zombies[static_cast<size_t>(killCursor++) % zombies.size()];
                if (z->gameObject()->activeSelf() && !z->IsDying()) {
                    z->TakeDamage({0, 0}, 1e7f, WeaponTypes::Pistol);
                    // A Basic may live on as a super zombie: then nobody comes in its place.
                    // Otherwise one of the same kind does, so that each kind's number holds.
                    if (z->IsDying())
                        SpawnKind(static_cast<int>(z->EnemyType == EnemyTypes::Special
                                                       ? EnemyTypes::Basic
                                                       : z->EnemyType));
                    break;
                }
            }
        }
        if (t >= nextJump) {
            nextJump += 8;
            side = -side;
            player->transform()->SetPosition({25.0f * side, kFloorY, 0});
        }
        engine->Frame(kFrame);
    }

private:
    EnemyAI* last_ = nullptr;
};

void BM_GameFrameZombies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Street street(n);
    // Warm up: every zombie has walked, turned, bitten and died at least once somewhere, and
    // every pool, fader and list has grown to its working size.
    for (int i = 0; i < 60 * 70; ++i)
        street.Frame();
    street.Collect();

    PhysicsModule& physics = *PhysicsModule::Of(*street.engine);
    const uint64_t steps0 = physics.stepCount();
    uint64_t allocs = gmtest::ThreadAllocationCount();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        street.Frame();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocs = gmtest::ThreadAllocationCount() - allocs;
    const double frames = static_cast<double>(state.iterations());
    const double steps = static_cast<double>(physics.stepCount() - steps0);

    // The Box2D step alone, on the same world with the same bodies in the state they are in
    // now (contacts are not recorded or delivered here).
    b2World& world = physics.world();
    world.SetContactListener(nullptr);
    const PhysicsSettings& ps = physics.settings();
    const int rawSteps = 200;
    auto r0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rawSteps; ++i)
        world.Step(0.02f, ps.velocityIterations, ps.positionIterations);
    const double rawSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count() / rawSteps;

    street.Collect();
    int out = 0;
    for (EnemyAI* z : street.zombies)
        out += z->gameObject()->activeSelf() && !z->IsDying() ? 1 : 0;
    const double perFrame = seconds / frames;
    state.counters["us_per_zombie"] = perFrame * 1e6 / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["steps_per_frame"] = steps / frames;
    state.counters["frame_over_physics"] = perFrame / (rawSeconds * steps / frames);
    state.counters["zombies_out"] = out;
    state.counters["bites"] = street.player->bites;
}

} // namespace

BENCHMARK(BM_GameFrameZombies)
    ->Name("game_frame_zombies")
    ->Arg(50)
    ->Arg(150)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
