#pragma once
// Lays out a UTF-8 string in a box: line breaks at '\n' and, when wrapping, at spaces (a word
// longer than the box breaks between letters); lines aligned left, centre or right and the
// block top, middle or bottom. Positions are canvas units relative to the box's top-left.
// The buffers keep their capacity, so laying out a counter every frame does not allocate.
#include "engine/Math.h"
#include "engine/ui/Font.h"

#include <string_view>
#include <vector>

namespace engine::ui {

enum class TextAlign : uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

struct TextStyle {
    FontId font = 0;
    float size = 32; // em size, canvas units
    TextAlign align = TextAlign::Center;
    bool wrap = false;
    float lineSpacing = 1.0f; // multiple of the font's line height
    float outline = 0;        // outline width, canvas units (0: none)
};

struct GlyphQuad {
    Rect r;           // canvas units from the box's top-left
    Vector2 uv0, uv1; // atlas
    bool outline = false;
};

// A caret position: before the code point starting at `byte` (or at the end of a line).
struct CaretStop {
    uint32_t byte = 0;
    float x = 0;
    int line = 0;
};

struct TextLine {
    int first = 0, last = 0; // code point range [first, last)
    float width = 0;
    float x = 0, top = 0; // where the line starts (aligned)
};

class TextLayout {
public:
    TextLayout();
    // Lays out `text`; pixelsPerUnit is the screen scale (glyphs are rasterised at
    // round(size × pixelsPerUnit) pixels so text stays crisp at any resolution).
    void Build(FontLibrary& fonts, std::string_view text, const TextStyle& style, Vector2 box,
               float pixelsPerUnit);
    // The extent Build would give, from the glyphs' advances alone: nothing is rasterised and
    // the quads, lines and carets are left as they are.
    Vector2 Measure(FontLibrary& fonts, std::string_view text, const TextStyle& style, Vector2 box,
                    float pixelsPerUnit);

    const std::vector<GlyphQuad>& quads() const { return quads_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    const std::vector<CaretStop>& carets() const { return carets_; }
    // Size of the laid-out block (widest line × lines' height), canvas units.
    Vector2 extent() const { return extent_; }
    float lineHeight() const { return lineHeight_; }
    int pixelSize() const { return pixelSize_; }
    // The caret stop for a byte offset (the last stop at or before it).
    const CaretStop* CaretAt(uint32_t byte) const;
    // The byte offset of the caret stop nearest to a point (canvas units from the box).
    uint32_t ByteAt(Vector2 p) const;

private:
    bool BuildOnce(FontLibrary& fonts, std::string_view text, const TextStyle& style, Vector2 box,
                   float pixelsPerUnit);
    struct Item {
        uint32_t cp;
        uint32_t byte;
        const Glyph* glyph;
        float advance;
    };
    // Breaks items into lines as Build does: line(first, last, width) for each.
    template <class Line>
    static void BreakLines(const std::vector<Item>& items, bool wrap, float maxW, Line&& line);
    std::vector<Item> items_;
    std::vector<Item> measured_; // Measure's own, so a measure leaves the layout as it was
    std::vector<GlyphQuad> quads_;
    std::vector<TextLine> lines_;
    std::vector<CaretStop> carets_;
    Vector2 extent_{};
    float lineHeight_ = 0;
    int pixelSize_ = 0;
};

} // namespace engine::ui
