#include "engine/render/Camera.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

using engine::Camera;
using engine::PixelRect;
using engine::Vector2;

struct TargetCase {
    int w, h;
    PixelRect viewport;
};
const TargetCase kTargets[] = {
    {1280, 720, {0, 0, 1280, 720}},     {1920, 1080, {0, 0, 1920, 1080}},
    {2400, 1080, {240, 0, 1920, 1080}}, // wide phone: pillarbox bars left and right
    {1280, 1024, {0, 152, 1280, 720}},  // taller than 16:9: bars top and bottom
    {1281, 721, {0, 0, 1281, 721}},     // off by one either way must not open a gap
};

TEST(CameraTest, LetterboxKeepsSixteenByNineCentred) {
    for (const auto& c : kTargets) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        PixelRect r = engine::LetterboxViewport(c.w, c.h);
        EXPECT_EQ(r, c.viewport);
    }
    EXPECT_EQ(engine::LetterboxViewport(0, 720), PixelRect{});
}

class CameraConversions : public ::testing::Test {
protected:
    gmtest::Harness h;
    Camera* cam = nullptr;
    void SetUp() override {
        auto* o = h->CreateObject("Main Camera");
        o->transform()->SetPosition({3, 1, -10});
        cam = o->AddComponent<Camera>();
        cam->orthographicSize = 5; // 72 canvas pixels per unit
    }
};

TEST_F(CameraConversions, WorldMapsOntoCanvasAndScreen) {
    struct Case {
        Vector2 world;
        Vector2 canvas;
    };
    const Case cases[] = {
        {{3, 1}, {640, 360}},            // camera centre
        {{3, 6}, {640, 0}},              // top edge: orthographic size up
        {{3 - 80.0f / 9, -4}, {0, 720}}, // lower-left corner (half width 5 × 16/9)
        {{4, 0}, {712, 432}},            // one unit right and down
    };
    for (const auto& c : cases) {
        Vector2 cv = cam->WorldToCanvas(c.world);
        EXPECT_NEAR(cv.x, c.canvas.x, 1e-3f);
        EXPECT_NEAR(cv.y, c.canvas.y, 1e-3f);
        for (const auto& t : kTargets) {
            SCOPED_TRACE(std::to_string(t.w) + "x" + std::to_string(t.h));
            Vector2 s = cam->WorldToScreenPoint(c.world, t.w, t.h);
            float sx = static_cast<float>(t.viewport.w) / 1280,
                  sy = static_cast<float>(t.viewport.h) / 720;
            EXPECT_NEAR(s.x, t.viewport.x + c.canvas.x * sx, 1e-2f);
            EXPECT_NEAR(s.y, t.viewport.y + c.canvas.y * sy, 1e-2f);
            Vector2 back = cam->ScreenToWorldPoint(s, t.w, t.h);
            EXPECT_NEAR(back.x, c.world.x, 1e-4f);
            EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        }
    }
}

TEST_F(CameraConversions, ScreenPointsInTheBarsFallOutsideTheView) {
    // A touch on the left bar of a 2400×1080 screen is left of everything the camera shows.
    Vector2 w = cam->ScreenToWorldPoint({100, 540}, 2400, 1080);
    engine::Rect view = cam->viewBounds();
    EXPECT_LT(w.x, view.x);
    EXPECT_NEAR(view.w, 10 * 16.0f / 9, 1e-4f);
    EXPECT_NEAR(view.h, 10, 1e-4f);
}

TEST_F(CameraConversions, MainPrefersTheTaggedCamera) {
    EXPECT_EQ(Camera::main(), cam);
    auto* other = h->CreateObject("Other");
    auto* second = other->AddComponent<Camera>();
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), cam);
}

} // namespace
