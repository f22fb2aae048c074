// skeleton_frame: 100 skeletons of the test character (25 bones, 30 vector slots) advanced,
// mixed between animations, posed and turned into one frame's draw list, every frame.
// Reports microseconds per skeleton and the heap allocations per frame (goal: 0 in steady
// state; the frames before timing let pools and buffers grow to size).
//
// render_frame: the same crowd as scene objects plus 300 sprites, through the whole engine
// frame and the render module into a window's SDL_Renderer; reports frames per second.
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDraw.h"
#include "engine/skeleton/SkeletonJson.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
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

// render_frame: 100 skeletons and 300 sprites through the render module into a real window's
// SDL_Renderer (SDL_RenderGeometry), presented without vsync. Run under `xvfb-run -a`; the
// label names the renderer SDL picked (SDL_RENDER_DRIVER=software forces the software one).
// Reports frames per second and allocations per frame.
void render_frame(benchmark::State& state) {
    platform::SdlPlatform window;
    if (!window.Open("render_frame", 1280, 720)) {
        state.SkipWithError(("no display: " + window.error()).c_str());
        return;
    }
    std::string error;
    auto backend = platform::SdlRenderBackend::ForWindow(window.window(), false, &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "gravemire-bench-render";
    std::filesystem::create_directories(dir);
    EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.assetsDir = GM_SOURCE_ASSETS;
    cfg.headless = false;
    Engine e(cfg);
    auto* render = e.AddModule(std::make_unique<RenderModule>(e));
    render->SetBackend(backend.get());

    e.BeginBuild();
    auto* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 5;
    // 100 skeletons of the test character (25 bones, 30 vector slots), walking and blinking.
    const char* skins[] = {"", "zombie", "Drácula especial"};
    for (int i = 0; i < 100; ++i) {
        auto* o = e.CreateObject("skeleton");
        o->transform()->SetPosition({-8.0f + static_cast<float>(i % 20) * 0.85f,
                                     -3.5f + static_cast<float>(i / 20) * 1.6f, 0});
        o->transform()->SetLocalScale({0.4f, 0.4f, 1});
        auto* s = o->AddComponent<SkeletonAnimation>();
        s->Initialize("dummy");
        s->sortingLayer = SortingLayer::Enemies;
        s->sortingOrder = i;
        s->skeleton().SetSkin(skins[i % 3]);
        s->skeleton().flipX = i % 2 == 1;
        s->SetAnimation(0, "caminata", true)->trackTime = 0.013 * i;
        s->SetAnimation(1, "parpadeo", true);
    }
    // 300 sprites: vector shapes of a few kinds, and textured quads sharing one texture.
    std::vector<uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        const size_t p = i / 4;
        px[i] = static_cast<uint8_t>(p % 64 * 4);
        px[i + 1] = static_cast<uint8_t>(p / 64 * 4);
        px[i + 2] = 160;
        px[i + 3] = 255;
    }
    const int tex = render->textures().Create("bench", 64, 64, std::move(px));
    auto box = std::make_shared<ShapeMesh>();
    Shapes::FillRoundedBox(*box, {0, 0}, {0.5f, 0.4f}, 0.1f,
                           Paint::Solid(Color::FromRGB(0x6a8f3c)));
    auto disc = std::make_shared<ShapeMesh>();
    Shapes::FillEllipse(
        *disc, {0, 0}, {0.25f, 0.25f},
        Paint::Linear({0, -0.25f}, {0, 0.25f}, Color::FromRGB(0xb03030), Color::FromRGB(0xffa0a0)));
    for (int i = 0; i < 300; ++i) {
        auto* o = e.CreateObject("sprite");
        o->transform()->SetPosition({-8.5f + static_cast<float>(i % 30) * 0.6f,
                                     -4.5f + static_cast<float>(i / 30) * 1.0f, 0});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sortingLayer = static_cast<SortingLayer>(i % 5);
        sr->sortingOrder = i % 3;
        if (i % 3 == 0)
            sr->sprite = Sprite::FromTexture(render->textures(), tex, {0, 0, 64, 64}, 128.0f);
        else
            sr->sprite = Sprite::FromMesh(i % 3 == 1 ? box : disc);
    }
    e.EndBuild();

    for (int i = 0; i < 30; ++i)
        e.Frame(1.0f / 60.0f); // warm up: pools, buffers, textures
    uint64_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        uint64_t before = gmtest::ThreadAllocationCount();
        e.Frame(1.0f / 60.0f);
        allocs += gmtest::ThreadAllocationCount() - before;
        ++frames;
    }
    state.SetLabel(backend->name());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["triangles"] = static_cast<double>(render->frame().indices.size() / 3);
    state.counters["draw_calls"] = backend->geometryCalls();
}
BENCHMARK(render_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
