#pragma once
// Fonts for the UI. Layout (line breaking, alignment, fallback) is done here, in the engine;
// a FontBackend only opens font files, answers metric questions and rasterises single glyphs
// (platform/sdl/SdlText does it with SDL_ttf, which needs no window, so tests and headless
// runs measure and lay out text exactly as the window does).
//
// Glyphs are rasterised once per (font, pixel size, outline, code point) into one RGBA atlas
// (white, coverage in alpha) and looked up from then on: a text that changes every frame (a
// counter) costs lookups only. Outlined glyphs are the plain glyph dilated by a disc of the
// outline's radius (drawn under the plain one). A glyph no face of a font has comes from the font's
// fallback faces (DejaVu for accents and symbols), else from its "?" glyph.
#include "engine/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::ui {

struct FaceMetrics {
    float ascent = 0;   // pixels above the baseline
    float descent = 0;  // pixels below the baseline (positive)
    float lineSkip = 0; // baseline to baseline
};

struct GlyphBitmap {
    int width = 0, height = 0;
    int pitch = 0;                  // bytes per row of `alpha`
    const uint8_t* alpha = nullptr; // coverage, width × height
    int left = 0;                   // bitmap's left edge from the pen position, pixels
    int top = 0;                    // bitmap's top edge from the baseline, pixels (y down)
    float advance = 0;              // pen advance, pixels
};

class FontBackend {
public:
    virtual ~FontBackend() = default;
    // Opens a font file (load time). Returns a face id >= 0, or -1 (reason logged).
    virtual int OpenFace(const std::filesystem::path& file) = 0;
    virtual bool HasGlyph(int face, uint32_t codepoint) = 0;
    virtual FaceMetrics Metrics(int face, int pixelSize) = 0;
    // Rasterises one glyph, trimmed to its ink (an empty bitmap for spaces). The bitmap is
    // valid until the next call. False when the face cannot draw it.
    virtual bool RenderGlyph(int face, int pixelSize, uint32_t codepoint, GlyphBitmap& out) = 0;
    // The pen advance alone, without drawing (what RenderGlyph would report). False when the
    // face cannot draw the glyph.
    virtual bool GlyphAdvance(int face, int pixelSize, uint32_t codepoint, float& advance) {
        GlyphBitmap bm;
        if (!RenderGlyph(face, pixelSize, codepoint, bm))
            return false;
        advance = bm.advance;
        return true;
    }
};

using FontId = int16_t;

struct Glyph {
    float advance = 0; // pixels
    int16_t left = 0, top = 0;
    uint16_t width = 0, height = 0;
    uint16_t atlasX = 0, atlasY = 0;
};

// The atlas texture: RGBA8, rows top first. `revision` grows when pixels change; the UI
// module copies the pixels into the render module's texture store when it does.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);
    int size() const { return size_; }
    // A new, empty atlas of size × size (allocates; a new generation).
    void Resize(int size);
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    uint32_t revision() const { return revision_; }
    // Grows each time the atlas is emptied to make room; layouts made before are stale.
    uint32_t generation() const { return generation_; }
    // The part of the atlas's height its shelves take (0..1).
    float used() const { return static_cast<float>(top_) / static_cast<float>(size_); }
    // Reserves a w×h cell (1 px border kept clear) on the lowest shelf it suits, or on a new
    // one; false when full. Glyphs of one size share shelves, so mixed sizes waste little.
    bool Allocate(int w, int h, int& x, int& y);
    void Blit(int x, int y, const GlyphBitmap& bm);
    void Reset();
    Vector2 whiteUv() const { return {1.5f / size_, 1.5f / size_}; }

private:
    int size_;
    std::vector<uint8_t> rgba_;
    struct Shelf {
        int y = 0, h = 0, x = 0; // top, height, first free column
    };
    std::vector<Shelf> shelves_;
    int top_ = 0; // first row below every shelf
    uint32_t revision_ = 1;
    uint32_t generation_ = 1;
};

struct TextStyle; // TextLayout.h

class FontLibrary {
public:
    explicit FontLibrary(FontBackend* backend);
    FontBackend* backend() const { return backend_; }

    // Registers a font under a name from a file; later calls with the same name add
    // fallback faces to it. Returns the font id; when the file cannot be opened (logged by
    // the backend) the font still exists and draws with the global fallback.
    FontId Add(std::string_view name, const std::filesystem::path& file);
    // A face added to every font as the last resort (DejaVu).
    bool AddGlobalFallback(const std::filesystem::path& file);
    // -1 when unknown.
    FontId Find(std::string_view name) const;
    int fontCount() const { return static_cast<int>(fonts_.size()); }

    // The glyph of a code point at a pixel size; rasterised and cached on first use.
    // nullptr when no face has it and there is no "?" either.
    const Glyph* GetGlyph(FontId font, int pixelSize, int outline, uint32_t codepoint);
    // The pen advance GetGlyph's glyph would have, without rasterising it (measuring the
    // sizes a shrinking text tries); cached. 0 when no face has it and there is no "?".
    float Advance(FontId font, int pixelSize, uint32_t codepoint);
    // Rasterises the glyphs of chars as a layout of that style at that screen scale would
    // (plain, and outlined when the style has an outline); returns how many were new.
    int Prewarm(const TextStyle& style, float pixelsPerUnit, std::string_view chars);
    // Metrics of the font's first face at a pixel size (cached).
    const FaceMetrics& Metrics(FontId font, int pixelSize);

    GlyphAtlas& atlas() { return atlas_; }
    // Empties the atlas and forgets its glyphs (texts lay out again on the new generation).
    void EmptyAtlas();
    // The same with an atlas of size × size pixels (a larger screen draws larger glyphs).
    void SetAtlasSize(int size);
    // Glyphs rasterised so far (tests: a steady text must not add any).
    int glyphsRasterised() const { return rasterised_; }

private:
    struct Font {
        std::string name;
        std::vector<int> faces;
    };
    static uint64_t Key(FontId font, int size, int outline, uint32_t cp) {
        return (static_cast<uint64_t>(static_cast<uint16_t>(font)) << 48) |
               (static_cast<uint64_t>(size & 0x3ff) << 38) |
               (static_cast<uint64_t>(outline & 0x3f) << 32) | cp;
    }
    const Glyph* Rasterise(FontId font, int size, int outline, uint32_t cp);
    // The face that draws cp in the font (its own faces, then the global fallbacks); -1: none.
    int FaceFor(FontId font, uint32_t cp);
    void Dilate(GlyphBitmap& bm, int radius);

    FontBackend* backend_;
    std::vector<Font> fonts_;
    std::vector<int> globalFallbacks_;
    // The caches' nodes come from a block made up front: a glyph first drawn inside a frame
    // (a new counter digit, a popup's text) allocates nothing.
    std::unique_ptr<std::byte[]> arena_;
    std::pmr::monotonic_buffer_resource arenaResource_;
    std::pmr::unsynchronized_pool_resource nodes_;
    std::pmr::unordered_map<uint64_t, Glyph> glyphs_;
    std::pmr::unordered_map<uint64_t, FaceMetrics> metrics_;
    std::pmr::unordered_map<uint64_t, float> advances_;
    FaceMetrics none_{};
    std::vector<uint8_t> dilated_;
    GlyphAtlas atlas_;
    int rasterised_ = 0;
};

// Decodes one UTF-8 code point at s[i] (advancing i); malformed bytes give U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i);
// Number of code points.
size_t Utf8Length(std::string_view s);

} // namespace engine::ui
