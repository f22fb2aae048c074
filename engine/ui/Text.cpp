/*
 * Keeps a label's string and style and turns them into glyph quads on screen. A new string bumps a
 * version and nothing more; EnsureLayout does the work later, when a key of what the layout
 * depends on differs from the key of the last build. Draw and Measure both go through it and share
 * one cached layout, so a Measure with another box replaces the one Draw used. Draw paints shadow,
 * outline, fill and caret in that order.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Painter.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace engine::ui {

Text::Text() {
    raycastTarget = false; // labels do not block; the button or panel behind them does
    text_.reserve(63);
}

void Text::SetText(std::string_view s) {
    if (s == text_)
        return;
    text_.assign(s.data(), s.size());
    ++version_;
}

void Text::SetInt(long long value) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%lld", value);
    SetText(std::string_view(buf, static_cast<size_t>(n)));
}

void Text::SetFormat(const char* fmt, ...) {
    char buf[256];
    va_list a;
    va_start(a, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, a);
    va_end(a);
    if (n < 0)
        n = 0;
    // vsnprintf returns the length the whole result would have had: 300 characters give 300 here,
    // but 255 of them were stored before the terminator.
    if (n >= static_cast<int>(sizeof buf))
        n = sizeof buf - 1;
    SetText(std::string_view(buf, static_cast<size_t>(n)));
}

void Text::EnsureLayout(FontLibrary& fonts, Vector2 box, float ppu) {
    // The atlas generation is part of the key because the quads hold atlas coordinates, which an
    // emptied atlas makes stale.
    Key k{version_,     box.x,       box.y, ppu,       fontSize, lineSpacing,
          outlineWidth, minFontSize, font,  alignment, wrap,     fonts.atlas().generation()};
    if (k == key_)
        return;
    TextStyle st{font, fontSize, alignment, wrap, lineSpacing, outlineWidth};
    usedSize_ = fontSize;
    if (minFontSize > 0 && minFontSize < fontSize) {
        // Shrink in steps of a tenth until the block fits (or the minimum is reached). The
        // sizes tried are measured from advances; only the one kept is rasterised.
        auto fits = [&] {
            const Vector2 e = layout_.Measure(fonts, text_, st, box, ppu);
            return e.x <= box.x + 0.5f && e.y <= box.y + 0.5f;
        };
        // Size 40 with a minimum of 30 tries 36, then 32.4, then 30 (29.16 raised to the minimum).
        // The loop ends there even if the text still does not fit.
        while (!fits() && usedSize_ > minFontSize) {
            usedSize_ = std::max(minFontSize, usedSize_ * 0.9f);
            st.size = usedSize_;
            // The outline shrinks in proportion: 4 units at size 40 become 3.6 at size 36.
            st.outline = outlineWidth * usedSize_ / fontSize;
        }
    }
    layout_.Build(fonts, text_, st, box, ppu);
    ++layoutsBuilt_;
    // Build itself may have emptied the atlas. Storing the generation read before it would make
    // the next call rebuild for nothing.
    k.generation = fonts.atlas().generation();
    key_ = k;
}

Vector2 Text::Measure(FontLibrary& fonts, float boxWidth, float ppu) {
    // The huge height leaves the width alone to trigger shrink-to-fit.
    EnsureLayout(fonts, {boxWidth, 1e6f}, ppu);
    return layout_.extent();
}

void Text::Draw(Painter& p, const DrawState& s) {
    if (!s.fonts)
        return;
    EnsureLayout(*s.fonts, {s.rect.w, s.rect.h}, s.pixelsPerUnit);
    const Affine2& m = s.matrix;
    // Snap glyphs to whole screen pixels when the text is drawn unrotated at its raster scale.
    const bool snap = m.b == 0 && m.c == 0 && std::fabs(m.a - s.pixelsPerUnit) < 0.01f * m.a &&
                      std::fabs(m.d - s.pixelsPerUnit) < 0.01f * m.d;
    const Color fill = Final(Color::white(), s);
    const Color outline = AlphaOnly(outlineColor, s);
    const Color shadow = AlphaOnly(shadowColor, s);
    const bool hasShadow = shadowOffset.x != 0 || shadowOffset.y != 0;
    const int prevTexture = p.texture();
    // UIModule sets the glyph atlas as the painter's white texture, so glyphs and plain shapes
    // share it.
    p.SetTexture(p.whiteTexture());

    auto quad = [&](const GlyphQuad& q, Vector2 offset, Color c) {
        Vector2 o{s.rect.x + q.r.x + offset.x, s.rect.y + q.r.y + offset.y};
        Vector2 p0 = m.Apply(o);
        Vector2 ex = m.ApplyVector({q.r.w, 0}), ey = m.ApplyVector({0, q.r.h});
        if (snap) {
            p0 = {std::round(p0.x), std::round(p0.y)};
            ex.x = std::round(ex.x);
            ey.y = std::round(ey.y);
        }
        PaintVertex v[4] = {{p0, c, q.uv0},
                            {p0 + ex, c, {q.uv1.x, q.uv0.y}},
                            {p0 + ex + ey, c, q.uv1},
                            {p0 + ey, c, {q.uv0.x, q.uv1.y}}};
        p.ConvexPolygon(v, 4);
    };
    const auto& quads = layout_.quads();
    // With an outline the wider outline glyphs cast the shadow, otherwise the fill glyphs do;
    // using both would darken the overlap.
    if (hasShadow)
        for (const GlyphQuad& q : quads)
            if (q.outline == (outlineWidth > 0))
                quad(q, shadowOffset, shadow);
    for (const GlyphQuad& q : quads)
        if (q.outline)
            quad(q, {}, outline);
    for (const GlyphQuad& q : quads)
        if (!q.outline)
            quad(q, {}, fill);

    if (caretByte >= 0 && caretVisible) {
        const CaretStop* c = layout_.CaretAt(static_cast<uint32_t>(caretByte));
        float x = c ? c->x : 0.0f;
        float top = 0;
        if (c && c->line < static_cast<int>(layout_.lines().size()))
            top = layout_.lines()[static_cast<size_t>(c->line)].top;
        else if (!c && !layout_.lines().empty())
            top = layout_.lines()[0].top;
        const float h = layout_.lineHeight();
        Rect r{s.rect.x + x - caretWidth * 0.5f, s.rect.y + top + h * 0.1f, caretWidth, h * 0.8f};
        Color cc = AlphaOnly(caretColor, s);
        PaintVertex v[4] = {{m.Apply({r.x, r.y}), cc, {}},
                            {m.Apply({r.x + r.w, r.y}), cc, {}},
                            {m.Apply({r.x + r.w, r.y + r.h}), cc, {}},
                            {m.Apply({r.x, r.y + r.h}), cc, {}}};
        p.SetTexture(-1);
        p.ConvexPolygon(v, 4);
    }
    p.SetTexture(prevTexture);
}

} // namespace engine::ui
