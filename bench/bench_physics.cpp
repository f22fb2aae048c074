// One physics step of a street full of zombies: our module (transform sync, step, contact
// delivery to components) against bare Box2D stepping the same scene, in the same run.
//
// Scene: N dynamic upright boxes (zombie-sized) in two rows on a floor, each with a larger
// trigger box that overlaps its neighbours; every body walks left or right and turns at the
// ends, so contacts keep beginning and ending.
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;

// Two benchmark functions build the street from one shared layout and walking rule, warm it up
// with the very step they go on to time, then file their nanoseconds per step in a map. After the
// runs, main reads that map to print the ratio of the two. A change to the scene, the walking or
// the step length has to reach both variants, or the ratio compares different work.
constexpr float kDt = 0.02f;
constexpr int kWarmupSteps = 300;
const Vector2 kSolid{0.6f, 1.6f};
const Vector2 kTrigger{1.2f, 1.8f};

// Columns stand 0.75 apart, wider than a solid box (0.6) but narrower than a trigger (1.2), so
// neighbours' triggers overlap while their solid boxes start clear of each other. For n = 100
// there are 50 columns and halfWidth is 18.75.
struct Layout {
    int n;
    int cols() const { return (n + 1) / 2; }
    float halfWidth() const { return cols() * 0.75f * 0.5f; }
    Vector2 At(int i) const {
        int c = i % cols(), r = i / cols();
        // Row 0 has its centre at 0.8, half a solid box above the floor's top at y = 0; row 1 at
        // 2.5 starts 0.1 above the heads of row 0.
        return {(c - cols() * 0.5f) * 0.75f, 0.8f + r * 1.7f};
    }
    float Walk(int i) const { return i % 2 ? 0.8f : -0.8f; }
};

// Turns a walker round at the ends of the street; the same rule for both variants.
float NextVx(float x, float vx, float halfWidth) {
    // The sign test stops a walker that is still outside from flipping every step: at x = 19 with
    // limit 18.75, 0.8 becomes -0.8 once and then stays.
    if (x > halfWidth && vx > 0)
        return -vx;
    if (x < -halfWidth && vx < 0)
        return -vx;
    return vx;
}

// Gives each contact callback a receiver that does almost nothing, so the timed step includes
// delivery but hardly any game work.
class TriggerCounter : public Component {
public:
    uint64_t calls = 0;
    void OnTriggerEnter2D(Collider*) override { ++calls; }
    void OnTriggerStay2D(Collider*) override { ++calls; }
    void OnTriggerExit2D(Collider*) override { ++calls; }
};

// Keyed by variant and body count, such as "ours/100". The library may call a benchmark several
// times while choosing an iteration count; each call overwrites the entry, so the last one stands.
std::map<std::string, double> g_nsPerStep;

void Record(benchmark::State& state, const std::string& name, double seconds, uint64_t allocs) {
    double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
    g_nsPerStep[name] = seconds * 1e9 / steps;
}

void BM_Ours(benchmark::State& state) {
    const Layout lay{static_cast<int>(state.range(0))};
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("gravemire-bench-physics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.assetsDir = GM_SOURCE_ASSETS;
    auto engine = std::make_unique<Engine>(cfg);
    PhysicsModule& physics = PhysicsModule::Install(*engine);

    GameObject* floor = engine->CreateObject("Floor");
    floor->transform()->SetPosition({0, -0.5f});
    // Reaches 20 units past each turning point, so walkers that overshoot still have ground
    // beneath them.
    floor->AddComponent<BoxCollider2D>(Vector2{lay.halfWidth() * 2 + 40, 1});
    std::vector<Rigidbody2D*> bodies;
    std::vector<float> vx;
    for (int i = 0; i < lay.n; ++i) {
        GameObject* o = engine->CreateObject("Enemy");
        o->transform()->SetPosition(lay.At(i));
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetFixedRotation(true);
        o->AddComponent<BoxCollider2D>(kSolid);
        o->AddComponent<BoxCollider2D>(kTrigger, Vector2{}, true);
        o->AddComponent<TriggerCounter>();
        bodies.push_back(rb);
        vx.push_back(lay.Walk(i));
    }
    auto step = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Rigidbody2D* rb = bodies[i];
            vx[i] = NextVx(rb->position().x, vx[i], lay.halfWidth());
            // The walking speed comes from vx, not from the body, so a collision that stops a
            // walker doesn't change its direction; the vertical speed is passed through to keep
            // falling and landing intact.
            rb->SetVelocity({vx[i], rb->velocity().y});
        }
        physics.OnFixedStep(kDt);
    };
    // 300 steps are 6 s of simulated time, run before the allocation count and clock start.
    for (int i = 0; i < kWarmupSteps; ++i)
        step();

    uint64_t allocs = gmtest::ThreadAllocationCount();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocs = gmtest::ThreadAllocationCount() - allocs;
    state.counters["pairs"] = physics.contactPairCount();
    state.counters["contacts"] = physics.world().GetContactCount();
    Record(state, "ours/" + std::to_string(lay.n), seconds, allocs);
    engine.reset();
    std::filesystem::remove_all(dir);
}

// The same bodies, fixtures, masses and walking, straight on b2World.
void BM_Raw(benchmark::State& state) {
    const Layout lay{static_cast<int>(state.range(0))};
    b2World world(b2Vec2(0, -9.81f));
    auto box = [](b2Body* b, Vector2 size, bool sensor) {
        b2PolygonShape shape;
        // SetAsBox takes half extents. The shape can be a local because CreateFixture clones it.
        shape.SetAsBox(size.x * 0.5f, size.y * 0.5f, b2Vec2(0, 0), 0);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0.4f;
        fd.density = 1;
        fd.isSensor = sensor;
        b->CreateFixture(&fd);
    };
    b2BodyDef floorDef;
    floorDef.position.Set(0, -0.5f);
    box(world.CreateBody(&floorDef), {lay.halfWidth() * 2 + 40, 1}, false);
    std::vector<b2Body*> bodies;
    std::vector<float> vx;
    for (int i = 0; i < lay.n; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        Vector2 p = lay.At(i);
        def.position.Set(p.x, p.y);
        def.fixedRotation = true;
        def.angularDamping = 0.05f;
        b2Body* b = world.CreateBody(&def);
        box(b, kSolid, false);
        box(b, kTrigger, true);
        b2MassData md;
        b->GetMassData(&md);
        // Both fixtures have density 1, so the mass is 0.96 + 2.16 = 3.12 before it is set to 1.
        // The inertia must be scaled while md.mass still holds the old value, and this override
        // must follow both fixtures, since adding one recomputes the mass.
        md.I *= 1.0f / md.mass;
        md.mass = 1;
        b->SetMassData(&md);
        bodies.push_back(b);
        vx.push_back(lay.Walk(i));
    }
    auto step = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            b2Body* b = bodies[i];
            vx[i] = NextVx(b->GetPosition().x, vx[i], lay.halfWidth());
            b->SetLinearVelocity(b2Vec2(vx[i], b->GetLinearVelocity().y));
        }
        world.Step(kDt, 8, 3);
    };
    for (int i = 0; i < kWarmupSteps; ++i)
        step();

    uint64_t allocs = gmtest::ThreadAllocationCount();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocs = gmtest::ThreadAllocationCount() - allocs;
    state.counters["contacts"] = world.GetContactCount();
    Record(state, "raw/" + std::to_string(lay.n), seconds, allocs);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("physics_step/ours", BM_Ours)
        ->Arg(100)
        ->Arg(500)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("physics_step/raw", BM_Raw)
        ->Arg(100)
        ->Arg(500)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The goal is ours ≤ 1.2 × raw; printed so a run shows it without arithmetic, on standard
    // error so that --benchmark_format=json leaves standard output pure JSON.
    for (int n : {100, 500}) {
        // A command-line filter can leave out either variant, so the ratio is printed only when
        // both have results. The names and counts here must match those passed to Record and Arg.
        auto ours = g_nsPerStep.find("ours/" + std::to_string(n));
        auto raw = g_nsPerStep.find("raw/" + std::to_string(n));
        if (ours != g_nsPerStep.end() && raw != g_nsPerStep.end() && raw->second > 0)
            std::fprintf(stderr, "physics_step ratio ours/raw at %d bodies: %.3f\n", n,
                         ours->second / raw->second);
    }
    return 0;
}
