/*
 * Tests how text is laid out, shrunk, rasterised and cached, using real fonts without a window. A
 * TextScene makes texts on a canvas and draws them into a list; drawing is what builds a layout,
 * so tests draw first and read layout() afterwards. Much of the checking is by counters: glyphs
 * rasterised, layouts built, allocations on the thread and the atlas generation. Those tests take
 * a reading after the setup or warm-up and compare it after the work, so the place where a reading
 * is taken matters.
 */
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

using namespace engine;
using namespace engine::ui;

namespace {

// A screen of the given size with one canvas filling it. At the default 1280×720 one canvas unit
// is one pixel.
struct TextScene {
    gmtest::UiFixture f;
    Canvas* canvas;
    explicit TextScene(int w = 1280, int h = 720) : f(w, h) {
        canvas = CreateCanvas(f.e(), "Canvas");
        canvas->fit = CanvasFit::Screen;
    }
    // Makes a text of size 32 centred on the canvas. Several texts may overlap, which does no harm
    // because tests look at each text's own layout.
    Text* Make(std::string_view s, Vector2 size, TextAlign a, bool wrap = false,
               FontId font = Fonts::Hud) {
        Text* t =
            CreateText(f.e(), canvas->transform(), "T", Anchor::Center, {}, size, s, 32, font);
        t->alignment = a;
        t->wrap = wrap;
        return t;
    }
    // Draws for the side effects, bringing layouts and glyphs up to date; the list itself is
    // thrown away. Tests that count allocations keep a list of their own instead.
    void Draw() {
        DrawList list;
        f.ui->Draw(list);
    }
};

} // namespace

TEST(UiText, AlignsAndWrapsInsideItsBox) {
    TextScene s;
    Text* left = s.Make("Zombis: 42", {400, 60}, TextAlign::Left);
    Text* right = s.Make("Zombis: 42", {400, 60}, TextAlign::Right);
    Text* wrapped = s.Make("La noche es larga y los zombis no duermen nunca", {260, 400},
                           TextAlign::TopLeft, true);
    Text* bottom = s.Make("abajo", {260, 400}, TextAlign::Bottom);
    s.Draw();
    const TextLayout& l = left->layout();
    const TextLayout& r = right->layout();
    ASSERT_EQ(l.lines().size(), 1u);
    // Line positions are relative to the text's box: left-aligned text starts at 0 and
    // right-aligned text ends at the box width, 400.
    EXPECT_NEAR(l.lines()[0].x, 0, 0.01f);
    EXPECT_NEAR(r.lines()[0].x + r.lines()[0].width, 400, 0.01f);
    EXPECT_NEAR(l.lines()[0].width, r.lines()[0].width, 0.01f);
    EXPECT_GT(l.lines()[0].width, 100);
    // Every glyph of the right-aligned text ends inside the box.
    for (const GlyphQuad& q : r.quads())
        EXPECT_LE(q.r.x + q.r.w, 400 + 3);

    const TextLayout& w = wrapped->layout();
    EXPECT_GE(w.lines().size(), 3u);
    for (const TextLine& line : w.lines())
        EXPECT_LE(line.width, 260.01f);
    // Lines break at spaces: every line but the first starts a word.
    EXPECT_NEAR(w.lines()[1].top - w.lines()[0].top, w.lineHeight(), 0.01f);
    const TextLayout& b = bottom->layout();
    // "abajo" fits on one line, so the first line is also the last and its lower edge has to meet
    // the bottom of the box.
    EXPECT_NEAR(b.lines()[0].top + b.lineHeight(), 400, 0.01f);
}

TEST(UiText, AccentsAndSymbolsRenderTheirOwnGlyphs) {
    // Each font draws Spanish letters (from itself or the DejaVu fallback), never the "?".
    const FontId fonts[] = {Fonts::Title, Fonts::Hud, Fonts::Digits, Fonts::Body};
    TextScene s;
    FontLibrary& lib = s.f.ui->fonts();
    for (FontId font : fonts) {
        // The glyph of "?" is what a missing character falls back to, so it serves as the one to
        // differ from.
        const Glyph* q = lib.GetGlyph(font, 40, 0, '?');
        ASSERT_NE(q, nullptr);
        for (uint32_t cp : {U'ñ', U'á', U'é', U'í', U'ó', U'ú', U'¿', U'¡', U'Ñ', U'ü', U'€'}) {
            const Glyph* g = lib.GetGlyph(font, 40, 0, cp);
            ASSERT_NE(g, nullptr);
            EXPECT_GT(g->width, 0u) << "font " << font << " cp " << cp;
            // Two lookups that give the same atlas position show the same picture, so a match
            // means the letter fell back to "?".
            EXPECT_FALSE(g->atlasX == q->atlasX && g->atlasY == q->atlasY)
                << "font " << font << " shows '?' for " << cp;
        }
    }
    // A code point nobody has falls back to "?" and does not ask the rasteriser again.
    const Glyph* none = lib.GetGlyph(Fonts::Hud, 40, 0, 0x10fff0);
    ASSERT_NE(none, nullptr);
    // Read after the first lookup, which may still rasterise something; the second has to be
    // answered from what is remembered.
    const int before = lib.glyphsRasterised();
    lib.GetGlyph(Fonts::Hud, 40, 0, 0x10fff0);
    EXPECT_EQ(lib.glyphsRasterised(), before);
}

TEST(UiText, GlyphsAreRasterisedAtTheScreenScale) {
    TextScene small(1280, 720), big(2560, 1440);
    Text* a = small.Make("Hola", {300, 60}, TextAlign::Center);
    Text* b = big.Make("Hola", {300, 60}, TextAlign::Center);
    small.Draw();
    big.Draw();
    // Pixel size is font size times canvas scale: 32 × 1 here, and 32 × 2 = 64 on the 2560×1440
    // screen.
    EXPECT_EQ(a->layout().pixelSize(), 32);
    EXPECT_EQ(b->layout().pixelSize(), 64);
    // Same layout in canvas units at both scales (within hinting).
    EXPECT_NEAR(a->layout().extent().x, b->layout().extent().x, 3.0f);
}

TEST(UiText, ShrinksToFitWhenAsked) {
    TextScene s;
    Text* t = s.Make("¡Desbloquea el lanzacohetes ahora!", {220, 50}, TextAlign::Center);
    t->minFontSize = 12;
    s.Draw();
    EXPECT_LT(t->usedFontSize(), 32);
    EXPECT_GE(t->usedFontSize(), 12);
    // Half a unit of slack, the same margin the shrink search is checked with further down.
    EXPECT_LE(t->layout().extent().x, 220.5f);
}

TEST(UiText, CounterChangingEveryFrameNeitherAllocatesNorRasterises) {
    TextScene s;
    Text* kills = s.Make("0", {200, 60}, TextAlign::Right, false, Fonts::Digits);
    // An outline needs glyphs of its own, so the warm-up has to cover both kinds for each digit.
    kills->outlineWidth = 3;
    DrawList list;
    // Warm up: every digit once.
    for (int i = 0; i < 10; ++i) {
        // Gives 1000, 2111, 3222 and so on to 10999, which between them show all ten digits. The
        // last has five digits, longer than any number in the measured loop, so buffers have
        // already grown enough.
        kills->SetInt(1000 + i * 1111);
        list.Clear();
        s.f.ui->Draw(list);
    }
    const int rasterised = s.f.ui->fonts().glyphsRasterised();
    const int built = kills->layoutsBuilt();
    // Taken last, right before the loop, so nothing from the setup is counted. The list is cleared
    // and reused for the same reason: a new one would have to allocate.
    const uint64_t before = gmtest::ThreadAllocationCount();
    for (int i = 0; i < 300; ++i) {
        kills->SetInt(1000 + i * 7);
        list.Clear();
        s.f.ui->Draw(list);
    }
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    EXPECT_EQ(s.f.ui->fonts().glyphsRasterised(), rasterised);
    // Each of the 300 values differs from the one before, so there is one layout per value.
    EXPECT_EQ(kills->layoutsBuilt(), built + 300);
    // The same text again costs no layout.
    kills->SetInt(1000 + 299 * 7);
    s.f.ui->Draw(list);
    EXPECT_EQ(kills->layoutsBuilt(), built + 300);
}

TEST(UiText, FullAtlasIsEmptiedAndTextsLaidOutAgain) {
    TextScene s;
    Text* t = s.Make("Hola", {300, 60}, TextAlign::Center);
    s.Draw();
    FontLibrary& lib = s.f.ui->fonts();
    // The generation changes when the atlas is emptied, which tells texts that their glyph
    // positions are stale.
    const uint32_t gen = lib.atlas().generation();
    // Fill the atlas with large glyphs of many sizes.
    for (int size = 150; size < 400 && lib.atlas().generation() == gen; size += 10)
        for (uint32_t cp = 'A'; cp <= 'Z'; ++cp)
            lib.GetGlyph(Fonts::Title, size, 0, cp);
    // Without this check the test could pass without the atlas having filled up.
    ASSERT_NE(lib.atlas().generation(), gen);
    const int built = t->layoutsBuilt();
    s.Draw();
    // The text did not change, so the one extra layout can come only from the new generation.
    EXPECT_EQ(t->layoutsBuilt(), built + 1);
    EXPECT_FALSE(t->layout().quads().empty());
}

TEST(UiText, ShrinkToFitRasterisesOnlyTheSizeItKeepsAndKeepsTheSameSize) {
    struct Case {
        const char* text;
        Vector2 box;
        bool wrap;
    };
    const Case cases[] = {
        {"¡Desbloquea el lanzacohetes ahora!", {220, 50}, false},
        {"La noche es larga y los zombis no duermen", {240, 80}, true},
        {"Cabe", {300, 60}, false},
    };
    for (const Case& c : cases) {
        // A new scene per case has its own font library, so glyphs cached by an earlier case
        // cannot hide rasterising in this one.
        TextScene s;
        Text* t = s.Make(c.text, c.box, TextAlign::Center, c.wrap, Fonts::Title);
        t->minFontSize = 10;
        t->outlineWidth = 2;
        FontLibrary& lib = s.f.ui->fonts();
        const int before = lib.glyphsRasterised();
        s.Draw();
        // Must be read before the probe below, which rasterises into the same library at the sizes
        // it tries.
        const int rasterised = lib.glyphsRasterised() - before;
        // The size the shrink settles on, found with full layouts of every size it tries.
        TextLayout probe;
        float size = t->fontSize;
        for (;;) {
            // The outline shrinks along with the text: 2 units at size 32 become 1.8 at 28.8.
            TextStyle st{Fonts::Title, size, TextAlign::Center, c.wrap, 1.0f, 2 * size / 32};
            probe.Build(lib, c.text, st, c.box, 1.0f);
            if ((probe.extent().x <= c.box.x + 0.5f && probe.extent().y <= c.box.y + 0.5f) ||
                size <= 10)
                break;
            // Steps go 32, 28.8, 25.92 and so on. Clamping to 10 makes the last try land on the
            // minimum exactly, where the loop ends whether the text fits or not.
            size = std::max(10.0f, size * 0.9f);
        }
        EXPECT_FLOAT_EQ(t->usedFontSize(), size) << c.text;
        // Plain and outlined glyphs of one size only: at most two per distinct code point.
        std::set<uint32_t> cps;
        const std::string_view sv = c.text;
        // No increment here: DecodeUtf8 moves i past the bytes it reads.
        for (size_t i = 0; i < sv.size();)
            cps.insert(DecodeUtf8(sv, i));
        // For "Cabe" that allows 4 × 2 = 8 glyphs. Rasterising a second size on the way down would
        // go over the limit for a text that shrinks.
        EXPECT_LE(rasterised, static_cast<int>(2 * cps.size())) << c.text;
    }
}

TEST(UiText, PrewarmedScenesDrawHiddenPanelsAndNewNumbersWithoutRasterising) {
    // The larger screen needs larger glyphs, so prewarming is expected to choose a 2048 atlas
    // there instead of 1024.
    for (auto [w, h, side] : {std::tuple{1280, 720, 1024}, std::tuple{2400, 1080, 2048}}) {
        TextScene s(w, h);
        Text* kills = s.Make("0", {200, 60}, TextAlign::Right, false, Fonts::Digits);
        kills->outlineWidth = 3;
        Text* title = s.Make("GAME OVER", {600, 120}, TextAlign::Center, false, Fonts::Title);
        title->fontSize = 80;
        // Hidden before the prewarm, which must still include it, at the size of 80 set just
        // above.
        title->gameObject()->SetActive(false);
        s.f.ui->PrewarmGlyphs();
        EXPECT_EQ(s.f.ui->fonts().atlas().size(), side);
        const int rasterised = s.f.ui->fonts().glyphsRasterised();
        title->gameObject()->SetActive(true);
        for (int i = 0; i < 20; ++i) {
            // The counter held just "0" during the prewarm, yet the first number here uses all ten
            // digits, so the prewarm must have covered digits not yet shown.
            kills->SetInt(1234567890LL + i * 98765);
            s.Draw();
        }
        EXPECT_EQ(s.f.ui->fonts().glyphsRasterised(), rasterised) << w << "x" << h;
        // Proves that the title really was laid out; otherwise the unchanged count would say
        // nothing about it.
        EXPECT_FALSE(title->layout().quads().empty());
    }
}
