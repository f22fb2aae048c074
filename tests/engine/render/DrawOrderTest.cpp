/*
 * Checks the order in which the render module puts things into a finished frame, how canvas pixels
 * land on the screen, and that repeated frames allocate nothing. Scene adds coloured squares
 * through Add(), and Sequence() builds a frame and reads the colours back as ids, so a test can
 * state the draw order as a list of numbers. Overlay callbacks and debug lines use the same colour
 * coding.
 */
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Color;
using engine::Paint;
using engine::SortingLayer;
using engine::Vector2;

// Each drawable is a unit square whose red byte is its id, so the order of triangles in the
// finished frame reads back as a sequence of ids.
struct Scene {
    gmtest::Harness h;
    engine::RenderModule* module = nullptr;
    Scene() { module = h->AddModule(std::make_unique<engine::RenderModule>(h.engine())); }
    engine::ShapeRenderer* Add(int id, SortingLayer layer, int order) {
        auto* o = h->CreateObject("r" + std::to_string(id));
        auto* r = o->AddComponent<engine::ShapeRenderer>();
        r->sortingLayer = layer;
        r->sortingOrder = order;
        // The id has to fit in a byte, 0 to 255, to survive the trip through the colour channel.
        r->AddRoundedBox({0, 0}, {1, 1}, 0, Paint::Solid(Color(id / 255.0f, 0, 0)));
        return r;
    }
    std::vector<int> Sequence() {
        module->BuildFrame(1280, 720);
        const engine::DrawList& f = module->frame();
        std::vector<int> ids;
        for (const auto& cmd : f.cmds)
            for (uint32_t i = 0; i < cmd.indexCount; i += 3) {
                // One corner per triangle is enough, as a shape has a single colour. Runs of the
                // same id are folded into one entry because a square takes several triangles;
                // neighbours sharing an id would merge too.
                int id = f.vertices[f.indices[cmd.firstIndex + i]].r;
                if (ids.empty() || ids.back() != id)
                    ids.push_back(id);
            }
        return ids;
    }
};

TEST(DrawOrderTest, SortsByLayerThenOrderThenCreation) {
    Scene s;
    s.Add(1, SortingLayer::Foreground, 0);
    s.Add(2, SortingLayer::Background, 5);
    s.Add(3, SortingLayer::Enemies, -1);
    s.Add(4, SortingLayer::Default, 0);
    s.Add(5, SortingLayer::Pickups, 0);
    s.Add(6, SortingLayer::Background, -3);
    s.Add(7, SortingLayer::Enemies, -1); // same layer and order as 3: after it
    s.Add(8, SortingLayer::UI, -100);
    s.Add(9, SortingLayer::Enemies, 2);
    // The layer outweighs the order: 8 comes last in UI despite its order of -100. Within
    // Background, 6 at -3 precedes 2 at 5; within Enemies, 3 and 7 at -1 precede 9 at 2.
    EXPECT_EQ(s.Sequence(), (std::vector<int>{6, 2, 4, 3, 7, 9, 5, 1, 8}));
}

TEST(DrawOrderTest, SkipsDisabledRenderersAndInactiveObjects) {
    Scene s;
    s.Add(1, SortingLayer::Default, 0);
    s.Add(2, SortingLayer::Default, 0)->SetEnabled(false);
    s.Add(3, SortingLayer::Default, 0)->gameObject()->SetActive(false);
    auto* child = s.Add(4, SortingLayer::Default, 0);
    auto* parent = s.h->CreateObject("parent");
    child->transform()->SetParent(parent->transform());
    // The child stays active itself and is skipped because its parent is not.
    parent->SetActive(false);
    s.Add(5, SortingLayer::Default, 0);
    EXPECT_EQ(s.Sequence(), (std::vector<int>{1, 5}));
    EXPECT_EQ(s.module->renderersDrawn(), 2);
}

TEST(DrawOrderTest, CanvasGeometryDrawsAboveTheWorldAndDebugLinesAboveAll) {
    Scene s;
    s.Add(1, SortingLayer::UI, 1000);
    s.module->canvasOverlay.Add([](engine::DrawList& canvas) {
        canvas.Begin(SortingLayer::UI, -5);
        uint32_t a = canvas.AddVertex({0, 0}, Color(20 / 255.0f, 0, 0));
        uint32_t b = canvas.AddVertex({10, 0}, Color(20 / 255.0f, 0, 0));
        uint32_t c = canvas.AddVertex({0, 10}, Color(20 / 255.0f, 0, 0));
        canvas.AddTriangle(a, b, c);
    });
    s.module->worldOverlay.Add([](engine::DrawList& world) {
        world.Begin(SortingLayer::Background, 0);
        uint32_t a = world.AddVertex({0, 0}, Color(30 / 255.0f, 0, 0));
        uint32_t b = world.AddVertex({1, 0}, Color(30 / 255.0f, 0, 0));
        uint32_t c = world.AddVertex({0, 1}, Color(30 / 255.0f, 0, 0));
        world.AddTriangle(a, b, c);
    });
    s.module->debugLines().enabled = true;
    s.module->debugLines().AddLine({0, 0}, {1, 1}, Color(40 / 255.0f, 0, 0));
    // World overlay geometry is sorted among the world's layers, so 30 in Background precedes 1 in
    // UI. The canvas is a separate, later pass: its order of -5 still draws above the world's
    // 1000.
    EXPECT_EQ(s.Sequence(), (std::vector<int>{30, 1, 20, 40}));
}

TEST(DrawOrderTest, CanvasPixelsScaleWithTheLetterbox) {
    Scene s;
    s.module->canvasOverlay.Add([](engine::DrawList& canvas) {
        canvas.Begin(SortingLayer::UI, 0);
        uint32_t a = canvas.AddVertex({640, 360}, Color::white());
        uint32_t b = canvas.AddVertex({1280, 720}, Color::white());
        uint32_t c = canvas.AddVertex({0, 0}, Color::white());
        canvas.AddTriangle(a, b, c);
    });
    // A 2400 x 1080 target shows the 1280 x 720 canvas at a scale of 1.5 between side bars of 240
    // pixels. The centre x becomes 640 * 1.5 + 240 = 1200, the right edge 1280 * 1.5 + 240 = 2160,
    // and the left edge 240.
    s.module->BuildFrame(2400, 1080);
    const auto& v = s.module->frame().vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].x, 1200);
    EXPECT_FLOAT_EQ(v[0].y, 540);
    EXPECT_FLOAT_EQ(v[1].x, 2160);
    EXPECT_FLOAT_EQ(v[1].y, 1080);
    EXPECT_FLOAT_EQ(v[2].x, 240);
    EXPECT_FLOAT_EQ(v[2].y, 0);
}

TEST(DrawOrderTest, SteadyFramesDoNotAllocate) {
    Scene s;
    for (int i = 0; i < 200; ++i)
        s.Add(i % 250, static_cast<SortingLayer>(i % 5), i % 7);
    // Two frames are built before counting, so that buffers can grow to the size this scene needs.
    // The ten frames after them have to reuse that memory.
    s.module->BuildFrame(1280, 720);
    s.module->BuildFrame(1280, 720);
    uint64_t before = gmtest::ThreadAllocationCount();
    for (int i = 0; i < 10; ++i)
        s.module->BuildFrame(1280, 720);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
}

} // namespace
