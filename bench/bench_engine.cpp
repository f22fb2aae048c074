// engine_frame: one frame of 1,000 active objects with an Update component each and 100
// pending delayed calls. Reports ns per object and heap allocations per frame.
#include "engine/Engine.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace engine;

struct Mover : Component {
    float speed = 1;
    void Update() override {
        Vector3 p = transform()->localPosition();
        p.x += speed * engine().time().deltaTime;
        if (p.x > 10)
            p.x = -10;
        transform()->SetLocalPosition(p);
    }
};

struct Caller : Component {
    int calls = 0;
    void Start() override {
        for (int i = 0; i < 100; ++i)
            InvokeRepeating("Tick", 0.5f + static_cast<float>(i) * 0.01f, 1.0f,
                            [this] { ++calls; });
    }
};

void engine_frame(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "gravemire-bench-engine";
    std::filesystem::create_directories(dir);
    EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.assetsDir = GM_SOURCE_ASSETS;
    Engine e(cfg);
    const int objects = 1000;
    for (int i = 0; i < objects; ++i)
        e.CreateObject("Mover")->AddComponent<Mover>()->speed = 0.5f + static_cast<float>(i % 7);
    e.CreateObject("Caller")->AddComponent<Caller>();
    for (int i = 0; i < 120; ++i)
        e.Frame(1.0f / 60.0f); // warm up
    uint64_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        uint64_t before = gmtest::ThreadAllocationCount();
        e.Frame(1.0f / 60.0f);
        allocs += gmtest::ThreadAllocationCount() - before;
        ++frames;
    }
    // Inverted iteration-invariant rate: elapsed / (iterations × value); value in giga-objects
    // makes it nanoseconds per object.
    state.counters["ns_per_object"] =
        benchmark::Counter(objects * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(engine_frame);

} // namespace

BENCHMARK_MAIN();
