/*
 * Turns a UTF-8 string into positioned glyph quads, lines and caret stops. The text is decoded
 * into items with advances, BreakLines groups these into lines, and BuildOnce places them and
 * records the quads. Measure shares the line breaking but works on its own item buffer and on
 * advances, so it can try sizes without touching the finished layout. Build repeats BuildOnce when
 * rasterising has emptied the atlas, since the glyph pointers held in the items belong to one
 * atlas generation. The caret queries read the stops of the last build.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

TextLayout::TextLayout() {
    items_.reserve(64);
    measured_.reserve(64);
    quads_.reserve(128);
    lines_.reserve(8);
    carets_.reserve(72);
}

void TextLayout::Build(FontLibrary& fonts, std::string_view text, const TextStyle& style,
                       Vector2 box, float pixelsPerUnit) {
    // Rasterising a glyph may empty a full atlas, which drops the glyphs already looked up:
    // start again on the new atlas (it holds this text's glyphs with room to spare).
    for (int attempt = 0; attempt < 3; ++attempt)
        if (BuildOnce(fonts, text, style, box, pixelsPerUnit))
            return;
}

// Greedy breaking, shared by Measure and BuildOnce so that both agree on the lines. It reads the
// code points and advances of the items, not their glyphs.
template <class Line>
void TextLayout::BreakLines(const std::vector<Item>& items, bool wrap, float maxW, Line&& line) {
    const int n = static_cast<int>(items.size());
    auto addLine = [&](int first, int last) {
        float w = 0, wTrim = 0;
        for (int k = first; k < last; ++k) {
            w += items[static_cast<size_t>(k)].advance;
            // The width stops at the last character that is not a space, so trailing spaces do not
            // push a centred or right-aligned line aside.
            if (items[static_cast<size_t>(k)].cp != ' ')
                wTrim = w;
        }
        line(first, last, wTrim);
    };
    int lineStart = 0, lastSpace = -1, i = 0;
    float x = 0;
    while (i < n) {
        const Item& it = items[static_cast<size_t>(i)];
        if (it.cp == '\n') {
            addLine(lineStart, i);
            lineStart = ++i;
            x = 0;
            lastSpace = -1;
            continue;
        }
        // The test i > lineStart lets each line take at least one item; without it a glyph wider
        // than the box would loop here forever.
        if (wrap && it.cp != ' ' && i > lineStart && x + it.advance > maxW) {
            // With advances of 10 and a width of 55, "one two" reaches 50 after the "t" and the
            // "w" would make 60. The line ends before the space, and reading resumes at "two"; the
            // space belongs to neither line.
            if (lastSpace >= lineStart) {
                addLine(lineStart, lastSpace);
                i = lastSpace + 1;
            } else {
                addLine(lineStart, i);
            }
            lineStart = i;
            x = 0;
            lastSpace = -1;
            continue;
        }
        if (it.cp == ' ')
            lastSpace = i;
        x += it.advance;
        ++i;
    }
    // The last line is added even when empty: an empty string gives one line and "a\n" gives two,
    // so a caret has a place to stand.
    addLine(lineStart, n);
}

Vector2 TextLayout::Measure(FontLibrary& fonts, std::string_view text, const TextStyle& style,
                            Vector2 box, float pixelsPerUnit) {
    measured_.clear();
    int px = static_cast<int>(std::lround(style.size * pixelsPerUnit));
    // The raster size is a whole number of pixels from 1 to 1000, and u converts back to canvas
    // units: size 32 at scale 1.5 is 48 pixels, and u is 2/3.
    px = px < 1 ? 1 : (px > 1000 ? 1000 : px);
    const float u = style.size / static_cast<float>(px);
    const FaceMetrics& fm = fonts.Metrics(style.font, px);
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<uint32_t>(i);
        const uint32_t cp = DecodeUtf8(text, i);
        if (cp == '\r')
            continue;
        const float advance = cp == '\n' ? 0.0f : fonts.Advance(style.font, px, cp) * u;
        measured_.push_back({cp, byte, nullptr, advance});
    }
    Vector2 extent{};
    int lines = 0;
    // The small tolerance keeps rounding from wrapping a text whose box is exactly as wide as the
    // text.
    BreakLines(measured_, style.wrap, box.x + 0.01f, [&](int, int, float width) {
        extent.x = std::max(extent.x, width);
        ++lines;
    });
    extent.y = fm.lineSkip * u * style.lineSpacing * static_cast<float>(lines);
    return extent;
}

bool TextLayout::BuildOnce(FontLibrary& fonts, std::string_view text, const TextStyle& style,
                           Vector2 box, float pixelsPerUnit) {
    const uint32_t generation = fonts.atlas().generation();
    items_.clear();
    quads_.clear();
    lines_.clear();
    carets_.clear();
    extent_ = {};
    pixelSize_ = static_cast<int>(std::lround(style.size * pixelsPerUnit));
    pixelSize_ = pixelSize_ < 1 ? 1 : (pixelSize_ > 1000 ? 1000 : pixelSize_);
    const float u = style.size / static_cast<float>(pixelSize_); // canvas units per pixel
    // A thin outline still gets one pixel: 0.2 units at u = 1 would round to 0.
    const int outlinePx =
        style.outline > 0 ? std::max(1, static_cast<int>(std::lround(style.outline / u))) : 0;
    const FaceMetrics& fm = fonts.Metrics(style.font, pixelSize_);
    lineHeight_ = fm.lineSkip * u * style.lineSpacing;

    for (size_t i = 0; i < text.size();) {
        uint32_t byte = static_cast<uint32_t>(i);
        uint32_t cp = DecodeUtf8(text, i);
        if (cp == '\r')
            continue;
        const Glyph* g = cp == '\n' ? nullptr : fonts.GetGlyph(style.font, pixelSize_, 0, cp);
        items_.push_back({cp, byte, g, g ? g->advance * u : 0.0f});
    }
    // A changed generation means that glyph pointers stored earlier in items_ may be stale, so
    // nothing may be placed from them.
    if (fonts.atlas().generation() != generation)
        return false;

    // Line breaking.
    const int n = static_cast<int>(items_.size());
    BreakLines(items_, style.wrap, box.x + 0.01f, [&](int first, int last, float width) {
        lines_.push_back({first, last, width, 0, 0});
    });

    // Placement.
    const int col = static_cast<int>(style.align) % 3;
    const int row = static_cast<int>(style.align) / 3;
    const float blockH = lineHeight_ * static_cast<float>(lines_.size());
    float top = row == 0 ? 0.0f : (row == 1 ? (box.y - blockH) * 0.5f : box.y - blockH);
    // Centre the glyphs' own height (ascent + descent) in each line box.
    const float inner = (fm.ascent + fm.descent) * u;
    // With a line height of 40, an ascent of 24 and a descent of 8, 4 units stay free above and
    // below, and the baseline is at 28.
    const float baselineInLine = (lineHeight_ - inner) * 0.5f + fm.ascent * u;
    const float atlasScale = 1.0f / static_cast<float>(fonts.atlas().size());
    const int passes = outlinePx > 0 ? 2 : 1;
    for (size_t li = 0; li < lines_.size(); ++li) {
        TextLine& line = lines_[li];
        line.x = col == 0 ? 0.0f : (col == 1 ? (box.x - line.width) * 0.5f : box.x - line.width);
        line.top = top + lineHeight_ * static_cast<float>(li);
        if (line.width > extent_.x)
            extent_.x = line.width;
        const float baseline = line.top + baselineInLine;
        // With an outline, the first pass adds the outline quads and the second the fill. Caret
        // stops come from the last pass, so they are recorded once.
        for (int pass = 0; pass < passes; ++pass) {
            const bool outline = passes == 2 && pass == 0;
            float pen = line.x;
            for (int k = line.first; k < line.last; ++k) {
                const Item& it = items_[static_cast<size_t>(k)];
                if (pass == passes - 1)
                    carets_.push_back({it.byte, pen, static_cast<int>(li)});
                const Glyph* g = it.glyph;
                if (outline && g) {
                    g = fonts.GetGlyph(style.font, pixelSize_, outlinePx, it.cp);
                    if (fonts.atlas().generation() != generation)
                        return false;
                }
                if (g && g->width > 0) {
                    GlyphQuad q;
                    q.r = {pen + g->left * u, baseline + g->top * u, g->width * u, g->height * u};
                    q.uv0 = {g->atlasX * atlasScale, g->atlasY * atlasScale};
                    q.uv1 = {(g->atlasX + g->width) * atlasScale,
                             (g->atlasY + g->height) * atlasScale};
                    q.outline = outline;
                    quads_.push_back(q);
                }
                // Both passes move by the fill glyph's advance, which keeps each outline under its
                // letter.
                pen += it.advance;
            }
            if (pass == passes - 1) {
                // The closing stop takes the byte of the item that ended the line, such as the
                // newline or the swallowed space; the last line takes the text's length.
                uint32_t endByte = line.last < n ? items_[static_cast<size_t>(line.last)].byte
                                                 : static_cast<uint32_t>(text.size());
                carets_.push_back({endByte, pen, static_cast<int>(li)});
            }
        }
    }
    extent_.y = blockH;
    return true;
}

const CaretStop* TextLayout::CaretAt(uint32_t byte) const {
    const CaretStop* best = carets_.empty() ? nullptr : &carets_[0];
    // Stops are stored in text order and the last match wins. Where a word was broken between
    // letters, the end of one line and the start of the next share a byte, and the caret shows on
    // the next line.
    for (const CaretStop& c : carets_)
        if (c.byte <= byte)
            best = &c;
    return best;
}

uint32_t TextLayout::ByteAt(Vector2 p) const {
    if (carets_.empty())
        return 0;
    int line = lineHeight_ > 0 && !lines_.empty()
                   ? static_cast<int>(std::floor((p.y - lines_[0].top) / lineHeight_))
                   : 0;
    line = Mathf::Clamp(line, 0, static_cast<int>(lines_.size()) - 1);
    const CaretStop* best = nullptr;
    for (const CaretStop& c : carets_)
        if (c.line == line && (!best || std::fabs(c.x - p.x) < std::fabs(best->x - p.x)))
            best = &c;
    return best ? best->byte : 0;
}

} // namespace engine::ui
