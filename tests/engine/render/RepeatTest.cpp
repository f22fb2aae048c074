// Repeated drawings (one set of triangles drawn at several offsets, a silhouette's rim): a
// backend that stamps gets one command and pixel offsets, any other backend every copy as
// triangles, and the two give the same pixels.
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using engine::Color;
using engine::DrawCmd;
using engine::SortingLayer;
using engine::Vector2;

// A ring of copies of two overlapping translucent triangles and an opaque one, in one colour
// (or two when `twoColours`). At 72 px a unit the offsets are whole pixels at 1280x720.
class Ringed : public engine::Renderer {
public:
    bool twoColours = false;
    bool giant = false; // and a triangle wider than any stamp
    void Draw(engine::DrawList& out) override {
        const float px = 1.0f / 72.0f;
        const Vector2 offsets[] = {
            {3 * px, 0}, {-3 * px, 0}, {0, 3 * px}, {0, -3 * px}, {2 * px, 2 * px}};
        out.BeginRepeated(sortingLayer, sortingOrder, offsets);
        const Color c = Color::FromRGB(0xffe9a8);
        auto tri = [&](Vector2 a, Vector2 b, Vector2 d, float alpha, Color col) {
            const uint32_t i = out.AddVertex(a, col.WithAlpha(alpha));
            out.AddTriangle(i, out.AddVertex(b, col.WithAlpha(alpha)),
                            out.AddVertex(d, col.WithAlpha(alpha)));
        };
        tri({-1, -1}, {1, -1}, {0, 1.3f}, 0.6f, c);
        tri({-0.5f, 0}, {1.5f, 0.2f}, {0.3f, 1.6f}, 0.5f, c);
        tri({-2, -2}, {-1.2f, -2}, {-1.6f, -0.7f}, 1, twoColours ? Color::FromRGB(0x20ff20) : c);
        if (giant)
            tri({-40, 3}, {40, 3}, {0, 4}, 0.3f, c);
    }
};

class RepeatTest : public ::testing::Test {
protected:
    gmtest::Harness h;
    engine::RenderModule* module = nullptr;
    Ringed* ringed = nullptr;

    void SetUp() override {
        module = h->AddModule(std::make_unique<engine::RenderModule>(h.engine()));
        auto* cam = h->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->orthographicSize = 5;
        auto* sky = h->CreateObject("Sky")->AddComponent<engine::ShapeRenderer>();
        sky->sortingLayer = SortingLayer::Background;
        sky->AddRoundedBox({0, 0}, {30, 12}, 0,
                           engine::Paint::Linear({0, 5}, {0, -5}, Color::FromRGB(0x101840),
                                                 Color::FromRGB(0x804880)));
        ringed = h->CreateObject("Ringed")->AddComponent<Ringed>();
        ringed->sortingLayer = SortingLayer::Foreground;
        ringed->sortingOrder = 99;
    }
    std::vector<uint8_t> Shoot(bool stamps) {
        std::string error;
        auto backend = platform::SdlRenderBackend::Offscreen(1280, 720, &error);
        EXPECT_TRUE(backend) << error;
        std::vector<uint8_t> px;
        int w = 0, hh = 0;
        if (backend) {
            backend->stampRepeats = stamps;
            EXPECT_EQ(backend->StampsRepeats(), stamps);
            EXPECT_TRUE(module->Capture(*backend, px, w, hh));
        }
        return px;
    }
    size_t ForegroundTriangles() const {
        size_t n = 0;
        for (const DrawCmd& c : module->frame().cmds)
            if (c.layer == SortingLayer::Foreground)
                n += c.indexCount / 3;
        return n;
    }
    std::vector<const DrawCmd*> Repeated() const {
        std::vector<const DrawCmd*> out;
        for (const DrawCmd& c : module->frame().cmds)
            if (c.repeat >= 0)
                out.push_back(&c);
        return out;
    }
};

TEST_F(RepeatTest, AStampedRingDrawsTheSamePixelsAsEveryCopy) {
    const std::vector<uint8_t> copies = Shoot(false);
    EXPECT_TRUE(Repeated().empty());
    EXPECT_EQ(ForegroundTriangles(), 5u * 3u);

    const std::vector<uint8_t> stamped = Shoot(true);
    const auto rep = Repeated();
    ASSERT_EQ(rep.size(), 1u);
    EXPECT_EQ(rep[0]->indexCount, 9u);
    const engine::DrawRepeat& r = module->frame().repeats[static_cast<size_t>(rep[0]->repeat)];
    ASSERT_EQ(r.count, 5);
    EXPECT_EQ(r.offsets[0].x, 3);
    EXPECT_EQ(r.offsets[2].y, -3); // world up is target up
    EXPECT_EQ(r.offsets[4].x, 2);

    ASSERT_EQ(copies.size(), stamped.size());
    const std::vector<uint8_t> sky = [&] {
        ringed->SetEnabled(false);
        auto px = Shoot(false);
        ringed->SetEnabled(true);
        return px;
    }();
    int worst = 0;
    size_t drawn = 0;
    for (size_t i = 0; i < copies.size(); ++i) {
        worst = std::max(worst, std::abs(copies[i] - stamped[i]));
        drawn += copies[i] != sky[i] ? 1 : 0;
    }
    EXPECT_GT(drawn, 20000u) << "the ring is on the picture";
    // Overlaps gather their alpha in the stamp's 8 bits and blend once: a step or two apart.
    EXPECT_LE(worst, 2);
}

TEST_F(RepeatTest, ADrawingTooBigForAStampIsDrawnCopyByCopy) {
    ringed->giant = true;
    const std::vector<uint8_t> copies = Shoot(false);
    const std::vector<uint8_t> stamped = Shoot(true);
    ASSERT_EQ(Repeated().size(), 1u);
    EXPECT_TRUE(copies == stamped);
}

TEST_F(RepeatTest, ARingOfMoreThanOneColourComesAsCopies) {
    ringed->twoColours = true;
    Shoot(true);
    EXPECT_TRUE(Repeated().empty());
    EXPECT_EQ(ForegroundTriangles(), 5u * 3u);
}

TEST_F(RepeatTest, CoverageCountsEveryCopy) {
    module->BuildFrame(1280, 720);
    const double ring =
        module->MeasureCoverage().byLayer[static_cast<int>(SortingLayer::Foreground)];
    // Three triangles of 2.3, 1.52 and 0.52 square units, 72 px a unit, five times.
    EXPECT_NEAR(ring, 5 * (2.3 + 1.52 + 0.52) * 72 * 72, 1.0);
}

} // namespace
