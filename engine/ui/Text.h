#pragma once
// A text in its rectangle: font, size, alignment, wrapping, line spacing, optional outline and
// offset shadow, and an optional shrink-to-fit. The layout is cached and only rebuilt when the
// string, the style, the rectangle or the screen scale changes; setting the same string again
// costs a comparison. Numbers are formatted into a fixed buffer (SetInt, SetFormat), and the
// string keeps its capacity, so a counter updated every frame does not allocate.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace engine::ui {

// Fonts the UI module registers at start (UIModule::LoadDefaultFonts), in this order.
namespace Fonts {
constexpr FontId Title = 0;  // rounded display face
constexpr FontId Hud = 1;    // bold face for labels and the HUD
constexpr FontId Digits = 2; // condensed face for numbers
constexpr FontId Body = 3;   // plain readable face
} // namespace Fonts

class Text final : public Graphic {
public:
    Text();

    void SetText(std::string_view s);
    const std::string& text() const { return text_; }
    void SetInt(long long value);
    // printf-style into a 256-byte buffer (longer results are cut).
    void SetFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    FontId font = Fonts::Hud;
    float fontSize = 32;
    TextAlign alignment = TextAlign::Center;
    bool wrap = false;
    float lineSpacing = 1.0f;
    // When > 0 and the text does not fit its rectangle, the size shrinks (down to this).
    float minFontSize = 0;
    float outlineWidth = 0; // canvas units
    Color outlineColor = Color::black();
    Vector2 shadowOffset{}; // canvas units; (0, 0) for none
    Color shadowColor{0, 0, 0, 0.45f};

    // Input fields: a caret before this byte offset (-1: none), drawn while caretVisible.
    int caretByte = -1;
    bool caretVisible = true;
    Color caretColor = Color::white();
    float caretWidth = 3;

    // The layout of the last draw pass (or of the last Measure).
    const TextLayout& layout() const { return layout_; }
    // The size the text takes in a box of the given width (wrap) at a screen scale.
    Vector2 Measure(FontLibrary& fonts, float boxWidth, float pixelsPerUnit);
    // The font size used by the last layout (smaller than fontSize after shrink-to-fit).
    float usedFontSize() const { return usedSize_; }
    // Number of layouts built (tests: a steady text builds none).
    int layoutsBuilt() const { return layoutsBuilt_; }

    void Draw(Painter& painter, const DrawState& state) override;
    // Makes the cached layout current for this rectangle and scale.
    void EnsureLayout(FontLibrary& fonts, Vector2 box, float pixelsPerUnit);

private:
    struct Key {
        uint32_t version = 0;
        float w = -1, h = -1, ppu = 0, size = 0, spacing = 0, outline = 0, minSize = 0;
        FontId font = -1;
        TextAlign align = TextAlign::Center;
        bool wrap = false;
        uint32_t generation = 0;
        bool operator==(const Key&) const = default;
    };

    std::string text_;
    uint32_t version_ = 1;
    TextLayout layout_;
    Key key_{};
    float usedSize_ = 0;
    int layoutsBuilt_ = 0;
};

} // namespace engine::ui
