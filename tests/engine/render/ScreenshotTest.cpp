// Draws a known scene through SDL's software renderer (offscreen, no display) and checks
// pixels where shapes must be: positions through the camera and letterbox, sorting, material
// colour and tint, flips, textures, canvas geometry and the background.
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlScreenshot.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>

namespace {

using engine::Color;
using engine::Paint;
using engine::SortingLayer;
using engine::Vector2;

// Signed channels, so that the differences taken in Expect can go below zero; alpha is left out.
struct Rgb {
    int r, g, b;
};

// Each test adds objects to the scene made in SetUp, calls Shoot to fill pixels, and only then
// samples the picture with Expect. Sample positions are target pixels with y running down, while
// object positions are world units with y up.
class ScreenshotTest : public ::testing::Test {
protected:
    gmtest::Harness h;
    engine::RenderModule* module = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        module = h->AddModule(std::make_unique<engine::RenderModule>(h.engine()));
        auto* cam = h->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<engine::Camera>();
        // The view is 10 units high, so 720 / 10 gives the 72 px. A world point (x, y) lands at
        // (640 + 72x, 360 - 72y): (-4, 2) becomes (352, 216).
        c->orthographicSize = 5; // 72 px per unit at 1280×720, centre (640, 360)
        c->backgroundColor = Color::FromRGB(0x102030);
    }
    // Adds a filled rectangle centred on the given point, because the shape is built around the
    // object's own origin.
    engine::ShapeRenderer* Box(const char* name, Vector2 at, Vector2 size, Color color,
                               SortingLayer layer = SortingLayer::Default, int order = 0) {
        auto* o = h->CreateObject(name);
        o->transform()->SetPosition({at.x, at.y, 0});
        auto* r = o->AddComponent<engine::ShapeRenderer>();
        r->sortingLayer = layer;
        r->sortingOrder = order;
        r->AddRoundedBox({0, 0}, size, 0, Paint::Solid(color));
        return r;
    }
    // Renders the current scene into pixels, replacing the last picture, so a test can change the
    // scene and shoot again. The ASSERT macros need a void function, hence results in members
    // instead of a return value. The size is h_ because h is the harness.
    void Shoot(int w, int h_) {
        std::string error;
        auto backend = platform::SdlRenderBackend::Offscreen(w, h_, &error);
        ASSERT_TRUE(backend) << error;
        ASSERT_TRUE(module->Capture(*backend, pixels, width, height));
        ASSERT_EQ(width, w);
        ASSERT_EQ(height, h_);
        // For looking at the pictures: GM_RENDER_TEST_DUMP=folder writes one PNG per test.
        if (const char* dir = std::getenv("GM_RENDER_TEST_DUMP")) {
            // The file is named after the test, so all the shots of one test share a single path.
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            platform::SavePng(std::filesystem::path(dir) / (std::string(info->name()) + ".png"),
                              pixels.data(), width, height);
        }
    }
    // 32×32 texture in quarters: red, green / blue, white.
    int QuartersTexture() {
        std::vector<uint8_t> px;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint8_t quarter[4][4] = {
                    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
                // The lower half adds 2 and the right half adds 1: texel (20, 5) picks entry 1,
                // green, and (5, 20) picks entry 2, blue.
                const uint8_t* q = quarter[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)];
                px.insert(px.end(), q, q + 4);
            }
        return module->textures().Create("quarters", 32, 32, px);
    }
    Rgb At(int x, int y) const {
        // Four bytes a pixel, row after row from the top. The coordinates must lie inside the last
        // picture taken, as the index is not checked.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Allows each channel to be off by 2, which leaves room for rounding in blending and colour
    // conversion.
    void Expect(int x, int y, Rgb want, const char* what) const {
        Rgb got = At(x, y);
        EXPECT_TRUE(std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 &&
                    std::abs(got.b - want.b) <= 2)
            << what << " at (" << x << ", " << y << "): got " << got.r << "," << got.g << ","
            << got.b << " want " << want.r << "," << want.g << "," << want.b;
    }
};

TEST_F(ScreenshotTest, ShapesLandWhereTheCameraPutsThem) {
    Box("red", {-4, 2}, {2, 2}, Color::red());   // px 280..424, 144..288
    Box("blue", {4, -2}, {1, 1}, Color::blue()); // centre (928, 504)
    // The orders are set against the layers on purpose: 10 in Background must still lose to -10 in
    // Foreground, so the layer is compared first.
    Box("back", {0, 0}, {4, 4}, Color::green(), SortingLayer::Background, 10); // under "front"
    Box("front", {0, 0}, {2, 2}, Color::white(), SortingLayer::Foreground, -10);
    Shoot(1280, 720);
    Expect(352, 216, {255, 0, 0}, "red box centre");
    Expect(928, 504, {0, 0, 255}, "blue box centre");
    Expect(640, 360, {255, 255, 255}, "foreground over background");
    // The front box ends at x = 712 and the back one at 784, so x = 748 shows only the back one.
    Expect(640 + 108, 360, {0, 255, 0}, "background box outside the front one");
    Expect(10, 10, {0x10, 0x20, 0x30}, "camera background");
    Expect(270, 216, {0x10, 0x20, 0x30}, "just left of the red box");
}

TEST_F(ScreenshotTest, WideScreensGetBarsAndTheSameScene) {
    Box("red", {-4, 2}, {2, 2}, Color::red());
    Shoot(2400, 1080); // scale 1.5, pillarbox 240 px each side
    // The scene takes 1280 * 1.5 = 1920 of the 2400 px, which leaves bars over 0..239 and
    // 2160..2399. The sample at 250 sits just inside the left edge.
    Expect(100, 540, {0, 0, 0}, "left bar");
    Expect(2300, 540, {0, 0, 0}, "right bar");
    Expect(250, 540, {0x10, 0x20, 0x30}, "inside the viewport");
    // Scene pixels scale by 1.5 and then shift by the bar: 352 becomes 240 + 528 = 768, and 216
    // becomes 324.
    Expect(240 + 352 * 3 / 2, 216 * 3 / 2, {255, 0, 0}, "red box centre scaled");
}

TEST_F(ScreenshotTest, MaterialColourTintAndFlip) {
    auto* half = Box("faded", {-4, 0}, {2, 2}, Color::white());
    half->SetColor(Color(1, 1, 1, 0.5f)); // over the dark background: halfway
    auto* flash = Box("flash", {0, 0}, {2, 2}, Color::blue());
    // Multiplying blue by white would leave it blue; the white expected below requires the tint to
    // cover the shape's own colour.
    flash->tint = Color(1, 1, 1, 1); // a white hit flash
    // A right triangle in the +x half only; flipped it must show in -x.
    auto* o = h->CreateObject("arrow");
    o->transform()->SetPosition({4, 0, 0});
    auto* arrow = o->AddComponent<engine::ShapeRenderer>();
    const Vector2 tri[] = {{0, -1}, {1.5f, 0}, {0, 1}};
    arrow->AddPolygon(tri, Paint::Solid(Color::yellow()));
    arrow->flipX = true;
    Shoot(1280, 720);
    // An even mix of white and the background, (135, 143, 151) in whole numbers.
    Expect(352, 360, {(255 + 0x10) / 2, (255 + 0x20) / 2, (255 + 0x30) / 2}, "half alpha");
    Expect(640, 360, {255, 255, 255}, "tinted white");
    // Unflipped, the triangle spans x 928..1036; mirrored about its origin it spans 820..928. The
    // two samples lie half a unit to either side.
    Expect(928 - 36, 360, {255, 235, 4}, "flipped triangle on the left of its origin");
    Expect(928 + 36, 360, {0x10, 0x20, 0x30}, "nothing on the right");
}

TEST_F(ScreenshotTest, TexturedSpritesFlipAndCanvasGeometryDrawsOnTop) {
    const int id = QuartersTexture();
    auto* o = h->CreateObject("sprite");
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    // At 16 texels a unit the 32 texels make 2 units, so the sprite covers x 568..712 and y
    // 288..432, each quarter 72 px square.
    sr->sprite = engine::Sprite::FromTexture(module->textures(), id, {0, 0, 32, 32}, 16.0f);
    // Canvas vertices are given in pixels here, not world units. The handler stays registered, so
    // the square is drawn again in every shot below.
    module->canvasOverlay.Add([](engine::DrawList& canvas) {
        canvas.Begin(SortingLayer::UI, 0);
        uint32_t a = canvas.AddVertex({600, 320}, Color::yellow());
        uint32_t b = canvas.AddVertex({620, 320}, Color::yellow());
        uint32_t c = canvas.AddVertex({620, 340}, Color::yellow());
        uint32_t d = canvas.AddVertex({600, 340}, Color::yellow());
        canvas.AddTriangle(a, b, c);
        canvas.AddTriangle(a, c, d);
    });
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    struct Case {
        bool flipX, flipY;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    // flipX swaps the columns, flipY swaps the rows, and both together turn the picture by half a
    // turn.
    const Case cases[] = {
        {false, false, red, green, blue, white},
        {true, false, green, red, white, blue},
        {false, true, blue, white, red, green},
        {true, true, white, blue, green, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("flipX ") + (c.flipX ? "on" : "off") + ", flipY " +
                     (c.flipY ? "on" : "off"));
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        Shoot(1280, 720);
        // This sample is moved to (620, 310) because the mirror of the others, (604, 324), would
        // fall under the canvas square.
        Expect(640 - 20, 360 - 50, c.topLeft, "top-left texel");
        Expect(640 + 36, 360 - 36, c.topRight, "top-right texel");
        Expect(640 - 36, 360 + 36, c.bottomLeft, "bottom-left texel");
        Expect(640 + 36, 360 + 36, c.bottomRight, "bottom-right texel");
        Expect(610, 330, {255, 235, 4}, "canvas square over the sprite");
    }
}

TEST_F(ScreenshotTest, TextureOffsetAndTilingRepeatTheRegion) {
    const int id = QuartersTexture();
    auto* o = h->CreateObject("fog");
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    // 4 × 1 units: 288 × 72 px from x = 496, y = 324.
    sr->sprite = engine::Sprite::FromTexture(module->textures(), id, {0, 0, 32, 32}, 32.0f);
    o->transform()->SetLocalScale({4, 1, 1});
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    struct Case {
        Vector2 offset, scale;
        Rgb cells[4]; // top row, left to right, at the centres of the four 72 px columns
    };
    // The texture position is offset + scale * t, wrapped to 0..1, with t at 0.125, 0.375, 0.625
    // and 0.875 for the four columns. The third case gives 0.375, 0.625, 0.875 and 1.125, which
    // wraps to 0.125: red, green, green, red. In the last case the vertical offset of 0.5 moves
    // the sampled row into the lower half, blue and white.
    const Case cases[] = {
        {{0, 0}, {2, 1}, {red, green, red, green}},
        {{0.5f, 0}, {2, 1}, {green, red, green, red}},
        {{0.25f, 0}, {1, 1}, {red, green, green, red}}, // wraps past the region's right edge
        {{0, 0.5f}, {2, 1}, {blue, {255, 255, 255}, blue, {255, 255, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) +
                     " scale " + std::to_string(c.scale.x));
        sr->textureOffset = c.offset;
        sr->textureScale = c.scale;
        Shoot(1280, 720);
        // The row y = 340 lies in the upper half of the 324..396 strip, so without a vertical
        // offset it meets red and green.
        for (int i = 0; i < 4; ++i)
            Expect(496 + 36 + 72 * i, 340, c.cells[i], "cell");
    }
}

TEST_F(ScreenshotTest, WriteScreenshotMakesAPngOfTheRequestedSize) {
    Box("red", {0, 0}, {2, 2}, Color::red());
    std::filesystem::path file = h.dataDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(platform::WriteScreenshot(h.engine(), file, 640, 360, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type, then width at
    // byte 16 and height at byte 20, so 24 bytes are enough.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // A file shorter than 24 bytes sets the stream's fail bit, so this check covers length as well
    // as opening.
    ASSERT_TRUE(in);
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(sig, sig + 8, head.begin()));
    // PNG stores its integers with the high byte first: 640 is 0, 0, 2, 128, read as 2 * 256 +
    // 128.
    auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 360);
    // The folders in this path do not exist, and the call must report that by returning false.
    EXPECT_FALSE(platform::WriteScreenshot(h.engine(), h.dataDir() / "no" / "such" / "dir.png", 64,
                                           36, &error));
}

} // namespace
