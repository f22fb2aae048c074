// skeleton_frame: 100 skeletons of the test character (25 bones, 30 vector slots) advanced,
// mixed between animations, posed and turned into one frame's draw list, every frame.
// Reports microseconds per skeleton and the heap allocations per frame (goal: 0 in steady
// state; the frames before timing let pools and buffers grow to size).
#include "engine/render/DrawList.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDraw.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace engine;

struct Crowd {
    static constexpr int kCount = 100;
    std::shared_ptr<SkeletonData> data;
    std::vector<std::unique_ptr<Skeleton>> skeletons;
    std::vector<std::unique_ptr<AnimationState>> states;
    DrawList out;
    int frame = 0;
    int events = 0;

    Crowd() {
        data = SkeletonJson::Load(std::filesystem::path(GM_SOURCE_ASSETS) / "skeletons/dummy.json");
        const char* skins[] = {"", "zombie", "Drácula especial"};
        for (int i = 0; i < kCount; ++i) {
            auto s = std::make_unique<Skeleton>(data);
            s->SetSkin(skins[i % 3]);
            s->SetToSetupPose();
            s->flipX = i % 2 == 1;
            auto st = std::make_unique<AnimationState>(data);
            st->onEvent.Add([this](TrackEntry&, const AnimationEvent&) { ++events; });
            st->SetAnimation(0, "caminata", true)->trackTime = 0.013 * i;
            st->SetAnimation(1, "parpadeo", true);
            skeletons.push_back(std::move(s));
            states.push_back(std::move(st));
        }
    }

    // One frame: every skeleton changes animation once a second (staggered), so at any time
    // some of them are mid-mix.
    void Frame() {
        static const char* kCycle[] = {"caminata", "corre", "quieto", "ataque"};
        out.Clear();
        for (int i = 0; i < kCount; ++i) {
            AnimationState& st = *states[static_cast<size_t>(i)];
            Skeleton& s = *skeletons[static_cast<size_t>(i)];
            if ((frame + i) % 60 == 0) {
                const int k = ((frame + i) / 60) % 4;
                st.SetAnimation(0, kCycle[k], k != 3);
                if (k == 3)
                    st.AddAnimation(0, "caminata", true);
            }
            st.Update(1.0f / 60);
            st.Apply(s);
            s.UpdateWorldTransform();
            out.Begin(SortingLayer::Enemies, i);
            const float x = -8 + 0.16f * static_cast<float>(i);
            DrawSkeleton(out, s, Affine2::TRS({x, -3}, 0, {0.4f, 0.4f}));
        }
        ++frame;
    }
};

void skeleton_frame(benchmark::State& state) {
    Crowd crowd;
    for (int i = 0; i < 240; ++i)
        crowd.Frame(); // pools and buffers grow to size here
    uint64_t allocs = 0;
    double seconds = 0;
    for (auto _ : state) {
        const uint64_t before = gmtest::ThreadAllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        crowd.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += gmtest::ThreadAllocationCount() - before;
        benchmark::DoNotOptimize(crowd.out.vertices.data());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_skeleton"] = seconds * 1e6 / (frames * Crowd::kCount);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["vertices_per_frame"] = static_cast<double>(crowd.out.vertices.size());
    state.counters["triangles_per_frame"] = static_cast<double>(crowd.out.indices.size() / 3);
}
BENCHMARK(skeleton_frame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
