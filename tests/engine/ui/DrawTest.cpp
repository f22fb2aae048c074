/*
 * Builds small UI scenes, draws them into a DrawList and checks the extent, strongest alpha and
 * triangle positions of the result. Measure reduces a list to a Bounds by following the commands'
 * indices, so vertices that no command uses don't count. OneImage supplies a canvas with a single
 * image and draws it into a new list on each call, which lets a test change a setting and measure
 * again. The last test goes through RenderModule instead, comparing canvas pixels with target
 * pixels; there an engine frame has to run before BuildFrame.
 */
#include "engine/render/RenderModule.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::ui;

namespace {

// Starts inside out so that the first vertex sets all four edges. With nothing drawn it stays that
// way, so look at vertices before trusting the edges. vertices counts index uses: a quad of two
// triangles gives 6.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    int vertices = 0;
    float maxAlpha = 0;
};

Bounds Measure(const DrawList& list) {
    Bounds b;
    for (const DrawCmd& c : list.cmds)
        for (uint32_t i = 0; i < c.indexCount; ++i) {
            const Vertex& v = list.vertices[list.indices[c.firstIndex + i]];
            b.x0 = std::min(b.x0, v.x);
            b.y0 = std::min(b.y0, v.y);
            b.x1 = std::max(b.x1, v.x);
            b.y1 = std::max(b.y1, v.y);
            b.maxAlpha = std::max(b.maxAlpha, v.a / 255.0f);
            ++b.vertices;
        }
    return b;
}

// f is declared first so that the engine exists before the constructor builds in it, and is
// destroyed last; canvas and img are plain pointers.
struct OneImage {
    gmtest::UiFixture f;
    Canvas* canvas;
    Image* img;
    OneImage() {
        canvas = CreateCanvas(f.e(), "Canvas");
        // A 200×100 box with its top-left at (100, 100).
        img = CreateImage(f.e(), canvas->transform(), "Img", Anchor::TopLeft, {100, 100},
                          {200, 100}, Color::white(), ImageShape::Rectangle);
    }
    // No frame is run before drawing, so a field changed by a test has to show up in the next Draw
    // directly.
    Bounds Draw() {
        DrawList list;
        f.ui->Draw(list);
        return Measure(list);
    }
};

} // namespace

TEST(UiDraw, FillAmountsCutTheShape) {
    // The bounds follow from the box (100, 100)–(300, 200): a quarter from the right starts at 300
    // − 0.25 × 200 = 250, and 0.4 from the bottom starts at 200 − 0.4 × 100 = 160.
    struct Case {
        const char* name;
        ImageShape shape;
        FillMethod method;
        float amount;
        bool fromEnd;
        float x0, y0, x1, y1; // expected bounds
    } cases[] = {
        {"full", ImageShape::Rounded, FillMethod::Horizontal, 1.0f, false, 100, 100, 300, 200},
        {"half from left", ImageShape::Rectangle, FillMethod::Horizontal, 0.5f, false, 100, 100,
         200, 200},
        {"quarter from right", ImageShape::Rectangle, FillMethod::Horizontal, 0.25f, true, 250, 100,
         300, 200},
        {"rounded bar at 30 %", ImageShape::Rounded, FillMethod::Horizontal, 0.3f, false, 100, 100,
         160, 200},
        {"vertical from bottom", ImageShape::Rectangle, FillMethod::Vertical, 0.4f, true, 100, 160,
         300, 200},
        // Clockwise from the top: a quarter is the top-right quadrant.
        {"radial quarter", ImageShape::Rectangle, FillMethod::Radial, 0.25f, false, 200, 100, 300,
         150},
        {"radial half", ImageShape::Ellipse, FillMethod::Radial, 0.5f, false, 200, 100, 300, 200},
        {"radial three quarters", ImageShape::Rectangle, FillMethod::Radial, 0.75f, false, 100, 100,
         300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneImage s;
        s.img->shape = c.shape;
        s.img->fillMethod = c.method;
        s.img->fillAmount = c.amount;
        s.img->fillFromEnd = c.fromEnd;
        Bounds b = s.Draw();
        ASSERT_GT(b.vertices, 0);
        EXPECT_NEAR(b.x0, c.x0, 0.6f);
        EXPECT_NEAR(b.y0, c.y0, 0.6f);
        EXPECT_NEAR(b.x1, c.x1, 0.6f);
        EXPECT_NEAR(b.y1, c.y1, 0.6f);
    }
    // Nothing at all for an empty fill.
    OneImage s;
    s.img->fillMethod = FillMethod::Radial;
    s.img->fillAmount = 0;
    EXPECT_EQ(s.Draw().vertices, 0);
}

// Three quarters of a turn has the same bounds as the full box, so a bounds check can't see the
// missing quadrant; the triangles' centroids can.
TEST(UiDraw, RadialThreeQuartersLeavesTheTopLeftQuadrantEmpty) {
    OneImage s;
    s.img->fillMethod = FillMethod::Radial;
    s.img->fillAmount = 0.75f;
    DrawList list;
    s.f.ui->Draw(list);
    // Every triangle's centroid avoids the open quadrant (x < 200, y < 150).
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vertex& a = list.vertices[list.indices[i]];
        const Vertex& b = list.vertices[list.indices[i + 1]];
        const Vertex& c = list.vertices[list.indices[i + 2]];
        const float cx = (a.x + b.x + c.x) / 3, cy = (a.y + b.y + c.y) / 3;
        EXPECT_FALSE(cx < 199.5f && cy < 149.5f) << cx << "," << cy;
    }
}

TEST(UiDraw, ColourTargetAndPanelAlphaFadeTheDrawing) {
    OneImage s;
    IColorTarget* target = s.img;
    target->SetColor(Color::white().WithAlpha(0.5f));
    EXPECT_NEAR(s.Draw().maxAlpha, 0.5f, 0.01f);
    auto* panel = s.canvas->gameObject()->AddComponent<Panel>();
    panel->alpha = 0.5f;
    // The image's own 0.5 times 0.5 from the panel on its parent gives 0.25.
    EXPECT_NEAR(s.Draw().maxAlpha, 0.25f, 0.01f);
    panel->alpha = 0;
    EXPECT_EQ(s.Draw().vertices, 0);
}

TEST(UiDraw, ScrollViewClipsItsContent) {
    gmtest::UiFixture f;
    Canvas* canvas = CreateCanvas(f.e(), "Canvas");
    ScrollView* sv =
        CreateScrollView(f.e(), canvas->transform(), "S", Anchor::TopLeft, {100, 100}, {300, 200});
    sv->GetComponent<Image>()->raycastTarget = true;
    // Five cards need 1250 in a row or 900 in a column, more than the 300×200 view has room for.
    for (int i = 0; i < 5; ++i)
        CreateImage(f.e(), sv->content->transform(), "Card", Anchor::Center, {}, {250, 180},
                    Theme::Teal);
    f.h.Frames(2);
    DrawList list;
    f.ui->Draw(list);
    Bounds b = Measure(list);
    // An empty Bounds would pass all four limits below (x0 = 1e9, x1 = -1e9), so first make sure
    // that something was drawn.
    ASSERT_GT(b.vertices, 0);
    EXPECT_GE(b.x0, 99.5f);
    EXPECT_LE(b.x1, 400.5f);
    EXPECT_GE(b.y0, 99.5f);
    EXPECT_LE(b.y1, 300.5f);
}

TEST(UiDraw, RenderModuleGetsTheCanvasInCanvasPixelsWithTheGlyphAtlas) {
    gmtest::UiFixture f(1920, 1080);
    auto* render = f.h->AddModule(std::make_unique<RenderModule>(f.e()));
    Canvas* canvas = CreateCanvas(f.e(), "Canvas");
    CreateImage(f.e(), canvas->transform(), "Box", Anchor::BottomRight, {-40, -40}, {170, 170},
                Theme::Red, ImageShape::Rectangle);
    CreateText(f.e(), canvas->transform(), "Label", Anchor::Center, {}, {400, 80}, "Hola", 40);
    f.h.Frame(); // the module hooks itself up in its first input phase
    render->BuildFrame(1920, 1080);
    const DrawList& list = render->canvasList();
    Bounds b = Measure(list);
    ASSERT_GT(b.vertices, 0);
    // The box lands where the reference layout puts it, in canvas pixels (1280×720).
    EXPECT_NEAR(b.x1, 1240, 0.6f);
    EXPECT_NEAR(b.y1, 680, 0.6f);
    for (const DrawCmd& c : list.cmds)
        EXPECT_EQ(c.layer, SortingLayer::UI);
    // Shapes and glyphs share the atlas texture, which is in the texture store.
    const int atlas = render->textures().Find("ui.glyphs");
    ASSERT_GE(atlas, 0);
    for (const DrawCmd& c : list.cmds)
        EXPECT_EQ(c.texture, atlas);
    EXPECT_EQ(render->textures().Get(atlas)->width, f.ui->fonts().atlas().size());
    // And the frame maps it back onto the 1920×1080 target.
    Bounds onScreen = Measure(render->frame());
    // The scale is 1920 / 1280 = 1.5, so the box's corner goes from 1240 to 1860 and from 680 to
    // 1020.
    EXPECT_NEAR(onScreen.x1, 1860, 1.0f);
    EXPECT_NEAR(onScreen.y1, 1020, 1.0f);
}
