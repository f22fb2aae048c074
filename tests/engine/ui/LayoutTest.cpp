/*
 * Checks the rectangles that canvas scaling, anchoring and layout groups produce against numbers
 * worked out by hand. Most tests build a small scene in a headless UiFixture, call Layout() and
 * compare the results: rect() is read in layout units without the transform's scale,
 * ScreenBounds() in screen pixels with it. After a change, Layout() has to run again before either
 * is read. The scale formula is tested on a bare Canvas with no engine behind it. Y grows
 * downwards throughout, and the reference canvas is 1280×720.
 */
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Half a pixel of tolerance absorbs float rounding in the scaling; what names the box in the
// failure message.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what;
    EXPECT_NEAR(got.y, want.y, 0.5f) << what;
    EXPECT_NEAR(got.w, want.w, 0.5f) << what;
    EXPECT_NEAR(got.h, want.h, 0.5f) << what;
}

// One screen and the geometry expected on it. The rects are in screen pixels, so an authored
// offset appears multiplied by scale: 40 units at 1.5 become 60 px.
struct LayoutCase {
    const char* name;
    int w, h;
    CanvasFit fit;
    // Screen pixels, not canvas units, starting left then top: a 90 px notch moves the safe box
    // from x = 60 to 150 whatever the scale.
    SafeInsets safe;
    float scale;
    Vector2 canvas;    // canvas size in canvas units
    Rect topLeftSafe;  // screen rect of a 100×50 box at (40, 40), top-left, in the safe area
    Rect bottomRight;  // screen rect of a 170×170 box at (-40, -40), bottom-right
    Rect stretchedBar; // screen rect of a bar stretched across the top with 20 margins, 30 high
};

// The scale is the smaller of w / 1280 and h / 720, and the other axis gets the spare room. For
// 2400×1080 that is min(1.875, 1.5) = 1.5, so the canvas is 1600×720 when it fills the screen.
// Letterboxed, it stays 1280×720 and covers 1920 px, which leaves bars of (2400 - 1920) / 2 = 240
// px; a box at 40 units then starts at 240 + 60 = 300.
const LayoutCase kLayouts[] = {
    {"reference",
     1280,
     720,
     CanvasFit::Screen,
     {},
     1.0f,
     {1280, 720},
     {40, 40, 100, 50},
     {1070, 510, 170, 170},
     {20, 20, 1240, 30}},
    {"full HD",
     1920,
     1080,
     CanvasFit::Screen,
     {},
     1.5f,
     {1280, 720},
     {60, 60, 150, 75},
     {1605, 765, 255, 255},
     {30, 30, 1860, 45}},
    // A wide phone: the canvas grows wider; a notch of 90 px on the left pushes the safe box.
    {"wide phone, notch",
     2400,
     1080,
     CanvasFit::Screen,
     {90, 0, 0, 0},
     1.5f,
     {1600, 720},
     {150, 60, 150, 75},
     {2085, 765, 255, 255},
     {30, 30, 2340, 45}},
    // 4:3 with rounded corners top and bottom: the canvas grows taller.
    {"4:3, corners",
     1024,
     768,
     CanvasFit::Screen,
     {0, 40, 0, 30},
     0.8f,
     {1280, 960},
     {32, 72, 80, 40},
     {856, 600, 136, 136},
     {16, 16, 992, 24}},
    // Inside the render module's letterbox the canvas is always the reference; the notch lies
    // in the pillar bar and changes nothing.
    {"wide phone, letterboxed",
     2400,
     1080,
     CanvasFit::Viewport,
     {90, 0, 0, 0},
     1.5f,
     {1280, 720},
     {300, 60, 150, 75},
     {1845, 765, 255, 255},
     {270, 30, 1860, 45}},
    {"4:3, letterboxed",
     1024,
     768,
     CanvasFit::Viewport,
     {0, 40, 0, 30},
     0.8f,
     {1280, 720},
     {32, 128, 80, 40},
     {856, 504, 136, 136},
     {16, 112, 992, 24}},
};

} // namespace

TEST(UiLayout, CanvasScalesAnchorsAndSafeAreaAcrossScreens) {
    for (const LayoutCase& c : kLayouts) {
        // Adds the row's name to a failure, which would otherwise not tell which screen broke.
        SCOPED_TRACE(c.name);
        gmtest::UiFixture f(c.w, c.h);
        f.ui->SetSafeArea(c.safe);
        Canvas* canvas = CreateCanvas(f.e(), "Canvas");
        canvas->fit = c.fit;
        RectTransform* safe =
            CreateRect(f.e(), canvas->transform(), "Safe", Anchor::Stretch, {}, {});
        // Just this rect shrinks to the safe area. The bottom-right box and the bar hang off the
        // canvas itself, so their expected rects ignore the insets.
        safe->fitSafeArea = true;
        RectTransform* tl =
            CreateRect(f.e(), safe->transform(), "TL", Anchor::TopLeft, {40, 40}, {100, 50});
        RectTransform* br = CreateRect(f.e(), canvas->transform(), "BR", Anchor::BottomRight,
                                       {-40, -40}, {170, 170});
        RectTransform* bar =
            CreateRect(f.e(), canvas->transform(), "Bar", Anchor::StretchTop, {}, {});
        // The insets set the 20-unit side margins. The lines below then collapse the vertical
        // anchors onto the top edge and give the bar its own height and offset, so they have to
        // come after this call.
        bar->SetInsets(20, 20, 20, 0);
        bar->anchorMax.y = 0; // top edge only: 30 high
        bar->pivot = {0.5f, 0};
        bar->sizeDelta.y = 30;
        bar->SetAnchoredPosition({0, 20});
        f.ui->Layout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->size().x, c.canvas.x, 0.5f);
        EXPECT_NEAR(canvas->size().y, c.canvas.y, 0.5f);
        ExpectRect(tl->ScreenBounds(), c.topLeftSafe, "top-left box in the safe area");
        ExpectRect(br->ScreenBounds(), c.bottomRight, "bottom-right box");
        ExpectRect(bar->ScreenBounds(), c.stretchedBar, "stretched bar");
    }
}

// On 2400×1080 the width ratio is 1.875 and the height ratio 1.5. Expand takes the smaller, Shrink
// the larger, and match blends from width (0) to height (1) geometrically, so 0.5 gives 1.677 and
// not the average 1.6875.
TEST(UiLayout, ScaleModesFollowTheirFormula) {
    struct Case {
        ScaleMode mode;
        float match;
        int w, h;
        float scale;
    } cases[] = {
        {ScaleMode::Expand, 0, 2400, 1080, 1.5f},
        {ScaleMode::Shrink, 0, 2400, 1080, 1.875f},
        {ScaleMode::MatchWidthOrHeight, 0, 2400, 1080, 1.875f},
        {ScaleMode::MatchWidthOrHeight, 1, 2400, 1080, 1.5f},
        {ScaleMode::MatchWidthOrHeight, 0.5f, 2400, 1080, 1.6770510f}, // sqrt(1.875 × 1.5)
        {ScaleMode::ConstantPixelSize, 0, 2400, 1080, 2.0f},
    };
    for (const Case& c : cases) {
        Canvas canvasModel;
        canvasModel.fit = CanvasFit::Screen;
        canvasModel.scaleMode = c.mode;
        canvasModel.matchWidthOrHeight = c.match;
        // Set for every mode, though just the ConstantPixelSize row expects it; the other rows
        // show that it does not leak into their formulas.
        canvasModel.constantScale = 2.0f;
        canvasModel.Compute({c.w, c.h}, {});
        EXPECT_NEAR(canvasModel.scaleFactor(), c.scale, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(UiLayout, TransformScaleAndPivotApplyToChildrenButNotTheirLayout) {
    gmtest::UiFixture f;
    Canvas* canvas = CreateCanvas(f.e(), "Canvas");
    canvas->fit = CanvasFit::Screen;
    RectTransform* box =
        CreateRect(f.e(), canvas->transform(), "Box", Anchor::Center, {0, 0}, {200, 100});
    RectTransform* child =
        CreateRect(f.e(), box->transform(), "Child", Anchor::TopLeft, {0, 0}, {20, 20});
    // Doubling about the centre (640, 360) moves the top-left corner from (540, 310) to (440,
    // 260). The child sits in that corner, so it moves along and doubles to 40×40.
    box->transform()->SetLocalScale({2, 2, 1});
    f.ui->Layout();
    // Layout rects ignore the scale; the screen matrix carries it, around the box's pivot.
    ExpectRect(box->rect(), {540, 310, 200, 100}, "box layout");
    ExpectRect(child->rect(), {540, 310, 20, 20}, "child layout");
    ExpectRect(box->ScreenBounds(), {440, 260, 400, 200}, "box on screen");
    ExpectRect(child->ScreenBounds(), {440, 260, 40, 40}, "child on screen");
    // The anchored position is the transform's local position.
    box->SetAnchoredPosition({100, -50});
    // Read before Layout() runs, so the setter itself has to write the local position.
    EXPECT_EQ(box->transform()->localPosition().x, 100);
    f.ui->Layout();
    ExpectRect(box->rect(), {640, 260, 200, 100}, "moved box layout");
}

TEST(UiLayout, HorizontalLayoutGroupPlacesChildrenAndFitsItsWidth) {
    gmtest::UiFixture f;
    Canvas* canvas = CreateCanvas(f.e(), "Canvas");
    canvas->fit = CanvasFit::Screen;
    RectTransform* row =
        CreateRect(f.e(), canvas->transform(), "Row", Anchor::Left, {100, 0}, {0, 200});
    auto* lg = row->gameObject()->AddComponent<LayoutGroup>();
    lg->spacing = 10;
    lg->padLeft = 5;
    lg->padRight = 7;
    RectTransform* a = CreateRect(f.e(), row->transform(), "A", Anchor::Center, {}, {100, 50});
    RectTransform* hidden =
        CreateRect(f.e(), row->transform(), "Hidden", Anchor::Center, {}, {999, 50});
    // An inactive child takes neither width nor spacing; counted, its 999 units would show up in
    // the row's width.
    hidden->gameObject()->SetActive(false);
    RectTransform* b = CreateRect(f.e(), row->transform(), "B", Anchor::Center, {}, {60, 80});
    f.ui->Layout();
    // The row was created 0 wide, so the group has to set the width: 5 + 100 + 10 + 60 + 7 = 182,
    // with one gap for two visible children.
    EXPECT_NEAR(row->rect().w, 5 + 100 + 10 + 60 + 7, 0.01f);
    EXPECT_NEAR(a->rect().x, row->rect().x + 5, 0.01f);
    EXPECT_NEAR(b->rect().x, row->rect().x + 5 + 100 + 10, 0.01f);
    // Centred across the row.
    EXPECT_NEAR(b->rect().y + b->rect().h * 0.5f, row->rect().y + 100, 0.01f);
}
