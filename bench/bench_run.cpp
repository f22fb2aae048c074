// actions_frame: one scheduler tick over 2,000 live actions of mixed kinds (delays, runs,
// fades of colour targets, sequences of a delay, a fade and a run). Every action that ends is
// replaced by a new one of the same kind, so the pools and the pending list turn over as in a
// busy game scene. Reports ns per action and heap allocations per frame.
#include "engine/ColorTarget.h"
#include "game/actions/Actions.h"
#include "tests/support/AllocCounter.h"

#include "game/actions/Delay.h"
#include "game/actions/FadeIn.h"
#include "game/actions/FadeOut.h"
#include "game/actions/Run.h"
#include "game/actions/Sequence.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace GameScripts::Utilities;

struct Target : engine::IColorTarget {
    engine::Color c;
    engine::Color GetColor() const override { return c; }
    void SetColor(engine::Color v) override { c = v; }
};

constexpr int LIVE = 2000;
constexpr int KINDS = 5;
uint64_t callbacks = 0;

struct Mix {
    std::vector<Target> targets = std::vector<Target>(LIVE);
    uint32_t seed = 12345;
    int next = 0;

    // 0.25 s .. 1.5 s: a few dozen actions end and start again in every 1/60 s frame.
    float Duration() {
        seed = seed * 1664525u + 1013904223u;
        return 0.25f + static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 1.25f;
    }
    void AddOne() {
        Target* t = &targets[static_cast<size_t>(next % LIVE)];
        t->c.a = 1;
        switch (next++ % KINDS) {
        case 0:
            Actions::AddAction(Actions::Delay(Duration()));
            break;
        case 1:
            Actions::AddAction(Actions::FadeOut(t, Duration()));
            break;
        case 2:
            t->c.a = 0;
            Actions::AddAction(Actions::FadeIn(t, Duration(), 0.5f));
            break;
        case 3:
            Actions::AddAction(
                Actions::Sequence({Actions::Delay(Duration()), Actions::Run([] { ++callbacks; })}));
            break;
        default:
            Actions::AddAction(Actions::Sequence({Actions::Delay(Duration()),
                                                  Actions::FadeOut(t, Duration(), 0.25f),
                                                  Actions::Run([] { ++callbacks; })}));
            break;
        }
    }
    void TopUp() {
        while (Actions::actionsPending.size() < LIVE)
            AddOne();
    }
};

// Grows the pool of T to at least n free items (what "once pools are filled" means here: at
// most one item of each kind per live action).
template <class T> void Fill(int n) {
    std::vector<T*> items;
    for (int i = 0; i < n; ++i)
        items.push_back(Actions::action<T>());
    Pools::freeAll(&items);
}

void actions_frame(benchmark::State& state) {
    Actions::Clear();
    Fill<Delay>(LIVE);
    Fill<Run>(LIVE);
    Fill<FadeIn>(LIVE);
    Fill<FadeOut>(LIVE);
    Fill<Sequence>(LIVE);
    Mix mix;
    // Warm-up: fill the pools and the pending list to their working size.
    for (int i = 0; i < 600; ++i) {
        mix.TopUp();
        Actions::Update(1.0f / 60.0f);
    }
    uint64_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = gmtest::ThreadAllocationCount();
        mix.TopUp();
        Actions::Update(1.0f / 60.0f);
        allocs += gmtest::ThreadAllocationCount() - before;
        ++frames;
    }
    benchmark::DoNotOptimize(callbacks);
    state.counters["ns_per_action"] = benchmark::Counter(
        LIVE * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    Actions::Clear();
}
BENCHMARK(actions_frame);

} // namespace

BENCHMARK_MAIN();
