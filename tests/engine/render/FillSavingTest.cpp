// The render module's fill savings (rows under an opaque cover clipped off what is drawn before
// it, opaque runs drawn without blending) and the coverage count that measures them. The
// savings must never change a pixel: scenes are drawn through SDL's software renderer with and
// without them and compared byte for byte.
#include "engine/render/Camera.h"
#include "engine/render/Coverage.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/support/Harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using engine::Color;
using engine::DrawCmd;
using engine::Paint;
using engine::PixelRect;
using engine::Rect;
using engine::SortingLayer;
using engine::Vector2;

TEST(CoverageTest, TriangleAreaIsClippedToTheRectangle) {
    const PixelRect clip{0, 0, 100, 50};
    struct Case {
        Vector2 a, b, c;
        double area;
    } cases[] = {
        {{10, 10}, {30, 10}, {10, 30}, 200},        // inside
        {{-10, 0}, {10, 0}, {-10, 20}, 50},         // half of it left of the edge
        {{-50, -50}, {500, -50}, {-50, 500}, 5000}, // covers the whole rectangle
        {{200, 0}, {300, 0}, {200, 40}, 0},         // outside
        {{0, 60}, {100, 60}, {50, 90}, 0},          // below
        {{10, 10}, {10, 30}, {30, 10}, 200},        // the other winding
        {{0, 0}, {50, 0}, {100, 0}, 0},             // degenerate
    };
    for (const Case& k : cases)
        EXPECT_NEAR(engine::ClippedTriangleArea(k.a, k.b, k.c, clip), k.area, 1e-3)
            << k.a.x << "," << k.a.y << " " << k.b.x << "," << k.b.y << " " << k.c.x << ","
            << k.c.y;
}

// A night scene in miniature: an opaque gradient sky with translucent discs on it, a
// textured soft light across the horizon, a street whose opaque box reaches below the view,
// and translucent things over the street.
class FillSavingTest : public ::testing::Test {
protected:
    gmtest::Harness h;
    engine::RenderModule* module = nullptr;
    engine::ShapeRenderer* street = nullptr;
    int texture = -1;

    void SetUp() override {
        module = h->AddModule(std::make_unique<engine::RenderModule>(h.engine()));
        auto* cam = h->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = 5;
        c->extendBeyondCanvas = true;
        std::vector<uint8_t> px(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint8_t* p = &px[static_cast<size_t>(y * 32 + x) * 4];
                p[0] = 255;
                p[1] = static_cast<uint8_t>(x * 8);
                p[2] = static_cast<uint8_t>(y * 8);
                p[3] = static_cast<uint8_t>((x + y) * 4);
            }
        texture = module->textures().Create("test.soft", 32, 32, std::move(px));

        auto* sky = Shapes("Sky", SortingLayer::Background, 0);
        sky->AddRoundedBox(
            {0, 0}, {30, 12}, 0,
            Paint::Linear({0, 5}, {0, -5}, Color::FromRGB(0x101840), Color::FromRGB(0x404880)));
        for (int i = 0; i < 12; ++i)
            sky->AddEllipse({-8.0f + 1.5f * static_cast<float>(i), -3.0f + 0.5f * (i % 5)},
                            {0.6f, 0.6f}, Paint::Solid(Color(1, 1, 0.8f, 0.35f)), 20);
        auto* glow = h->CreateObject("Glow");
        glow->transform()->SetPosition({1, -2, 0});
        auto* sr = glow->AddComponent<engine::SpriteRenderer>();
        sr->sortingLayer = SortingLayer::Background;
        sr->sortingOrder = 1;
        sr->sprite.texture = texture;
        sr->sprite.size = {14, 5};
        sr->color = Color(1, 1, 1, 0.7f);

        street = Shapes("Street", SortingLayer::Background, 5);
        street->AddRoundedBox(
            {0, -4.5f}, {30, 3}, 0,
            Paint::Linear({0, -3}, {0, -6}, Color::FromRGB(0x343648), Color::FromRGB(0x121219)));
        street->AddEllipse({2, -4}, {1.5f, 0.2f}, Paint::Solid(Color(0.8f, 0.8f, 1, 0.4f)), 24);
        auto* fog = Shapes("Fog", SortingLayer::Foreground, 0);
        fog->AddRoundedBox({0, -3.5f}, {30, 1}, 0, Paint::Solid(Color(0.7f, 0.7f, 0.9f, 0.3f)));
    }
    engine::ShapeRenderer* Shapes(const char* name, SortingLayer layer, int order) {
        auto* o = h->CreateObject(name);
        auto* r = o->AddComponent<engine::ShapeRenderer>();
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }
    std::vector<uint8_t> Shoot(int w, int hh) {
        std::string error;
        auto backend = platform::SdlRenderBackend::Offscreen(w, hh, &error);
        EXPECT_TRUE(backend) << error;
        std::vector<uint8_t> px;
        int gw = 0, gh = 0;
        if (backend) {
            EXPECT_TRUE(module->Capture(*backend, px, gw, gh));
        }
        return px;
    }
    std::vector<const DrawCmd*> Cmds() const {
        std::vector<const DrawCmd*> out;
        for (const DrawCmd& c : module->frame().cmds)
            out.push_back(&c);
        return out;
    }
};

TEST_F(FillSavingTest, SavingsLeaveEveryPixelAsItWas) {
    for (auto [w, hh] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1000, 750}}) {
        street->opaqueRect = {};
        const std::vector<uint8_t> plain = Shoot(w, hh);
        const engine::FrameCoverage before = module->MeasureCoverage();
        street->opaqueRect = {-15, -6, 30, 3};
        const std::vector<uint8_t> saved = Shoot(w, hh);
        const engine::FrameCoverage after = module->MeasureCoverage();
        ASSERT_FALSE(plain.empty());
        EXPECT_TRUE(plain == saved) << w << "x" << hh;
        EXPECT_GT(after.opaque, 0) << "the sky and the street are drawn without blending";
        if (hh * 16 <= w * 9) // the street reaches the bottom of the view
            EXPECT_LT(after.total, before.total - 0.2 * after.drawnArea) << w << "x" << hh;
        else // a 4:3 target shows the world below the street: nothing may be cut
            EXPECT_DOUBLE_EQ(after.total, before.total) << w << "x" << hh;
    }
}

TEST_F(FillSavingTest, OnlyWhatIsDrawnBeforeAWideOpaqueCoverIsClipped) {
    street->opaqueRect = {-15, -6, 30, 3};
    // 72 px per unit, the view's centre on row 360: the cover's top (y = -3) is row 576, and
    // one row of margin leaves row 577 drawn.
    module->BuildFrame(1280, 720);
    int clipped = 0, unclipped = 0;
    for (const DrawCmd* c : Cmds()) {
        const bool beforeStreet =
            c->layer == SortingLayer::Background && c->order < 5; // the sky and the glow
        if (beforeStreet) {
            EXPECT_EQ(c->clipBottom, 578);
            ++clipped;
        } else {
            EXPECT_EQ(c->clipBottom, INT_MAX);
            ++unclipped;
        }
    }
    EXPECT_GT(clipped, 0);
    EXPECT_GT(unclipped, 0);

    struct Case {
        const char* what;
        void (*spoil)(engine::ShapeRenderer&);
    } spoilers[] = {
        {"narrower than the view",
         [](engine::ShapeRenderer& s) {
             s.opaqueRect = {-5, -6, 10, 3};
         }},
        {"ends above the view's bottom",
         [](engine::ShapeRenderer& s) {
             s.opaqueRect = {-15, -3, 30, 1};
         }},
        {"faded", [](engine::ShapeRenderer& s) { s.color = Color(1, 1, 1, 0.9f); }},
        {"turned", [](engine::ShapeRenderer& s) { s.transform()->SetLocalRotation(1); }},
        {"disabled", [](engine::ShapeRenderer& s) { s.SetEnabled(false); }},
    };
    for (const Case& k : spoilers) {
        street->opaqueRect = {-15, -6, 30, 3};
        street->color = Color::white();
        street->transform()->SetLocalRotation(0);
        street->SetEnabled(true);
        k.spoil(*street);
        module->BuildFrame(1280, 720);
        for (const DrawCmd* c : Cmds())
            EXPECT_EQ(c->clipBottom, INT_MAX) << k.what;
    }
}

TEST_F(FillSavingTest, LargeOpaqueRunsAreMarkedAndSmallOnesBlend) {
    module->BuildFrame(1280, 720);
    const engine::DrawList& f = module->frame();
    int opaqueCmds = 0;
    for (const DrawCmd& c : f.cmds) {
        for (uint32_t i = 0; i < c.indexCount; ++i) {
            const engine::Vertex& v = f.vertices[f.indices[c.firstIndex + i]];
            if (c.opaque) {
                ASSERT_EQ(v.a, 255);
            }
        }
        opaqueCmds += c.opaque ? 1 : 0;
        if (c.opaque) {
            EXPECT_EQ(c.texture, -1);
        }
    }
    EXPECT_EQ(opaqueCmds, 2) << "the sky's box and the street's box";

    // A small opaque shape between translucent ones is not worth a call of its own.
    auto* small = Shapes("Small", SortingLayer::Default, 0);
    small->AddEllipse({0, 0}, {0.5f, 0.5f}, Paint::Solid(Color(0, 0, 0, 0.5f)));
    small->AddRoundedBox({0, 0}, {0.5f, 0.5f}, 0, Paint::Solid(Color::white()));
    small->AddEllipse({0, 0}, {0.2f, 0.2f}, Paint::Solid(Color(0, 0, 0, 0.5f)));
    module->BuildFrame(1280, 720);
    int opaqueAfter = 0;
    for (const DrawCmd& c : module->frame().cmds)
        opaqueAfter += c.opaque ? 1 : 0;
    EXPECT_EQ(opaqueAfter, 2);
}

} // namespace

namespace {

// The still leading background commands drawn from the backend's kept copy: the same pixels
// as drawing them, redrawn when they change, untouched by what changes above them.
TEST_F(FillSavingTest, StillBackgroundIsCopiedFromTheKeptDrawingWithTheSamePixels) {
    street->opaqueRect = {-15, -6, 30, 3};
    auto* haze = Shapes("Haze", SortingLayer::Background, 2);
    haze->AddRoundedBox({0, 0}, {30, 12}, 0, Paint::Solid(Color(0.3f, 0.1f, 0.4f, 0.2f)));
    auto* glow = h->Find("Glow")->GetComponent<engine::SpriteRenderer>();
    auto* fog = h->Find("Fog")->transform();
    std::string error;
    auto kept = platform::SdlRenderBackend::Offscreen(1280, 720, &error);
    ASSERT_TRUE(kept) << error;
    auto shoot = [&](engine::RenderBackend& b) {
        std::vector<uint8_t> px;
        int w = 0, hh = 0;
        EXPECT_TRUE(module->Capture(b, px, w, hh));
        return px;
    };
    auto reference = [&]() {
        module->cacheStillCommands = false;
        auto plain = platform::SdlRenderBackend::Offscreen(1280, 720);
        std::vector<uint8_t> px = shoot(*plain);
        module->cacheStillCommands = true;
        return px;
    };
    struct Step {
        const char* what;
        void (*change)(engine::SpriteRenderer&, engine::Transform&);
        bool cached, redrawn;
    } steps[] = {
        {"first frame: nothing to compare with", nullptr, false, false},
        {"still since the last frame: drawn into the copy", nullptr, true, true},
        {"still: copied", nullptr, true, false},
        {"the fog above moves: still copied",
         [](engine::SpriteRenderer&, engine::Transform& f) {
             f.SetPosition({0.5f, 0, 0});
         },
         true, false},
        {"the glow changes: drawn in full",
         [](engine::SpriteRenderer& g, engine::Transform&) { g.color = Color(1, 1, 1, 0.5f); },
         false, false},
        {"still again: drawn into the copy", nullptr, true, true},
        {"and copied", nullptr, true, false},
    };
    for (const Step& s : steps) {
        if (s.change)
            s.change(*glow, *fog);
        const std::vector<uint8_t> px = shoot(*kept);
        EXPECT_EQ(module->cachedCommands() > 0, s.cached) << s.what;
        EXPECT_EQ(module->cacheRedrawn(), s.redrawn) << s.what;
        EXPECT_TRUE(px == reference()) << s.what;
    }
    // A lost render target (a mobile context reset) loses the copy: drawn again.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    EXPECT_TRUE(shoot(*kept) == reference());
    EXPECT_TRUE(module->cacheRedrawn() || module->cachedCommands() == 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // Another backend has no copy of its own yet: it draws in full first.
    auto other = platform::SdlRenderBackend::Offscreen(1280, 720);
    const std::vector<uint8_t> px = shoot(*other);
    EXPECT_TRUE(module->cachedCommands() == 0 || module->cacheRedrawn());
    EXPECT_TRUE(px == reference());
}

} // namespace
