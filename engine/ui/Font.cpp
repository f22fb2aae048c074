/*
 * Decodes UTF-8 and turns font glyphs into cached rectangles of one shared RGBA atlas. GetGlyph
 * looks in the cache first, and on a miss Rasterise picks a face, renders, optionally thickens the
 * shape for an outline, and packs it into the atlas. Cached glyphs store atlas coordinates, so the
 * atlas and the glyph cache must be emptied together. That happens whenever the atlas fills up, so
 * glyph pointers and coordinates are good only for the current generation.
 */
#include "engine/ui/Font.h"

#include "engine/Log.h"
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ui {

namespace {
constexpr size_t kArenaBytes = 512 * 1024;
}

FontLibrary::FontLibrary(FontBackend* backend)
    : backend_(backend), arena_(new std::byte[kArenaBytes]),
      arenaResource_(arena_.get(), kArenaBytes), nodes_(&arenaResource_), glyphs_(&nodes_),
      metrics_(&nodes_), advances_(&nodes_) {
    // Reserving up front avoids rehashing while text is being drawn, until a cache outgrows its
    // figure.
    glyphs_.reserve(4096);
    metrics_.reserve(256);
    advances_.reserve(2048);
    dilated_.reserve(300 * 300); // a large outlined title glyph
}

// Needs i < s.size() and always moves i forward by at least one byte, so loops over malformed text
// still end. Errors come back as U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte's high bits give the length. A stray continuation byte gets 0, and a sequence
    // cut off by the end of the string is refused before any read past it.
    int len = (b0 & 0xe0) == 0xc0 ? 2 : (b0 & 0xf0) == 0xe0 ? 3 : (b0 & 0xf8) == 0xf0 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xfffd;
    }
    // The shift leaves just the payload bits of the lead byte. For E2 82 AC the mask is 0x0f,
    // giving 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    uint32_t cp = b0 & (0x7f >> len);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xc0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is decoded on its own
            // next time.
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (b & 0x3f);
    }
    // Smallest code point that needs each length. C0 80 decodes to 0, below 0x80, so this overlong
    // form is rejected, as are surrogates and values past 0x10ffff.
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    i += static_cast<size_t>(len);
    if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0xfffd;
    return cp;
}

// Counts code points, not visible characters; each U+FFFD from malformed input counts as one.
size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        DecodeUtf8(s, i);
        ++n;
    }
    return n;
}

// ---------------------------------------------------------------- atlas

GlyphAtlas::GlyphAtlas(int size) {
    Resize(size);
    // Resize has already bumped the generation through Reset, so the starting value is set after
    // it.
    generation_ = 1;
}

void GlyphAtlas::Resize(int size) {
    size_ = size;
    rgba_.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    // A shelf is at least 2 px tall: never more than this many.
    shelves_.clear();
    // Allocate treats this capacity as a limit, so the vector never reallocates while shelves are
    // added.
    shelves_.reserve(static_cast<size_t>(size / 2 + 1));
    Reset();
}

void GlyphAtlas::Reset() {
    std::memset(rgba_.data(), 0, rgba_.size());
    // A 3×3 white block at the corner: untextured shapes sample its centre.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            std::memset(&rgba_[static_cast<size_t>((y * size_ + x) * 4)], 255, 4);
    shelves_.clear();
    // The first shelf is 4 pixels high and begins at x = 4, past the white block, so tiny glyphs
    // can use the rest of that strip without overwriting it.
    shelves_.push_back({0, 4, 4});
    top_ = 4;
    // The revision moves on every pixel change, including each Blit. The generation moves only
    // when old coordinates become invalid.
    ++revision_;
    ++generation_;
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
    // The extra column and row keep neighbouring glyphs from bleeding into each other when sampled
    // between texels.
    const int cw = w + 1, ch = h + 1;
    if (cw > size_ || ch > size_)
        return false;
    // The lowest shelf that holds the cell without wasting more than a quarter of its height;
    // else a new shelf a little taller than the cell (its neighbours in size fit there too);
    // else any shelf tall enough.
    auto fit = [&](int waste) {
        Shelf* best = nullptr;
        for (Shelf& sh : shelves_)
            if (sh.h >= ch && sh.h <= ch + waste && sh.x + cw <= size_ && (!best || sh.h < best->h))
                best = &sh;
        return best;
    };
    // A glyph 19 high needs a cell of 20 and accepts shelves from 20 to 26 high. If none has room,
    // the new shelf is 20 + 20 / 8 = 22 high.
    Shelf* best = fit(ch / 4 + 1);
    // Past half the height, a shelf up to twice as tall beats a new one.
    if (!best && top_ > size_ / 2)
        best = fit(ch);
    if (!best) {
        const int hNew = std::min(ch + ch / 8, size_ - top_);
        if (hNew >= ch && shelves_.size() < shelves_.capacity()) {
            shelves_.push_back({top_, hNew, 0});
            top_ += hNew;
            best = &shelves_.back();
        }
    }
    if (!best)
        best = fit(size_);
    if (!best)
        return false;
    x = best->x;
    y = best->y;
    best->x += cw;
    return true;
}

// Coverage goes into alpha over white, which matches the white block. Nothing is clipped, so x and
// y must come from an Allocate for this bitmap's size.
void GlyphAtlas::Blit(int x, int y, const GlyphBitmap& bm) {
    for (int row = 0; row < bm.height; ++row) {
        const uint8_t* src = bm.alpha + static_cast<ptrdiff_t>(row) * bm.pitch;
        uint8_t* dst = &rgba_[static_cast<size_t>(((y + row) * size_ + x) * 4)];
        for (int col = 0; col < bm.width; ++col) {
            dst[0] = dst[1] = dst[2] = 255;
            dst[3] = src[col];
            dst += 4;
        }
    }
    ++revision_;
}

// ---------------------------------------------------------------- library

FontId FontLibrary::Add(std::string_view name, const std::filesystem::path& file) {
    // Adding a name again appends another face to the same font, and FaceFor tries the faces in
    // the order they were added.
    FontId id = Find(name);
    if (id < 0) {
        fonts_.push_back({std::string(name), {}});
        id = static_cast<FontId>(fonts_.size() - 1);
    }
    // A font whose file is missing keeps its id and draws with the global fallback.
    int face = backend_ ? backend_->OpenFace(file) : -1;
    if (face >= 0)
        fonts_[static_cast<size_t>(id)].faces.push_back(face);
    return id;
}

bool FontLibrary::AddGlobalFallback(const std::filesystem::path& file) {
    if (!backend_)
        return false;
    int face = backend_->OpenFace(file);
    if (face < 0)
        return false;
    globalFallbacks_.push_back(face);
    return true;
}

FontId FontLibrary::Find(std::string_view name) const {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].name == name)
            return static_cast<FontId>(i);
    return -1;
}

const FaceMetrics& FontLibrary::Metrics(FontId font, int pixelSize) {
    if (!backend_ || font < 0 || font >= fontCount())
        return none_;
    const uint64_t key = Key(font, pixelSize, 0, 0);
    auto it = metrics_.find(key);
    if (it != metrics_.end())
        return it->second;
    const Font& f = fonts_[static_cast<size_t>(font)];
    // Line metrics come from the first face alone, even when single characters are drawn from a
    // later one.
    int face =
        !f.faces.empty() ? f.faces[0] : (!globalFallbacks_.empty() ? globalFallbacks_[0] : -1);
    FaceMetrics m = face >= 0 ? backend_->Metrics(face, pixelSize) : FaceMetrics{};
    return metrics_.emplace(key, m).first->second;
}

// Advances and metrics survive, since they don't depend on where glyphs sit in the atlas.
void FontLibrary::EmptyAtlas() {
    atlas_.Reset();
    glyphs_.clear();
}

void FontLibrary::SetAtlasSize(int size) {
    if (size == atlas_.size())
        return;
    atlas_.Resize(size);
    glyphs_.clear();
}

int FontLibrary::Prewarm(const TextStyle& style, float pixelsPerUnit, std::string_view chars) {
    int px = static_cast<int>(std::lround(style.size * pixelsPerUnit));
    px = px < 1 ? 1 : (px > 1000 ? 1000 : px);
    // Canvas units per pixel. Size 24 at 1.5 pixels per unit gives px = 36 and u = 0.667, so an
    // outline of 2 units becomes 3 pixels. A thin outline still gets at least one.
    const float u = style.size / static_cast<float>(px);
    const int outlinePx =
        style.outline > 0 ? std::max(1, static_cast<int>(std::lround(style.outline / u))) : 0;
    const int before = rasterised_;
    Metrics(style.font, px);
    for (size_t i = 0; i < chars.size();) {
        const uint32_t cp = DecodeUtf8(chars, i);
        if (cp == '\n' || cp == '\r')
            continue;
        GetGlyph(style.font, px, 0, cp);
        if (outlinePx > 0)
            GetGlyph(style.font, px, outlinePx, cp);
    }
    // Counts only glyphs rendered by this call; those already cached add nothing.
    return rasterised_ - before;
}

// Null means no backend, an invalid font or size, or a glyph that doesn't fit the atlas. A later
// call may empty the cache, so don't hold the pointer across calls.
const Glyph* FontLibrary::GetGlyph(FontId font, int pixelSize, int outline, uint32_t cp) {
    if (!backend_ || font < 0 || font >= fontCount() || pixelSize <= 0)
        return nullptr;
    auto it = glyphs_.find(Key(font, pixelSize, outline, cp));
    if (it != glyphs_.end())
        return &it->second;
    return Rasterise(font, pixelSize, outline, cp);
}

void FontLibrary::Dilate(GlyphBitmap& bm, int r) {
    // Max of the coverage over a disc of radius r (with a soft rim), into a bitmap r larger
    // on each side.
    const int w = bm.width + 2 * r, h = bm.height + 2 * r;
    dilated_.assign(static_cast<size_t>(w * h), 0);
    // For r = 2 the limit is 2.5: an offset at distance 2 has full weight, (1, 2) at 2.24 gets
    // 0.76, and (2, 2) at 2.83 is skipped.
    const float rr = static_cast<float>(r) + 0.5f;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            if (d > rr)
                continue;
            const float wgt = std::min(1.0f, rr - d + 0.5f);
            for (int y = 0; y < bm.height; ++y) {
                const uint8_t* src = bm.alpha + static_cast<ptrdiff_t>(y) * bm.pitch;
                uint8_t* dst = &dilated_[static_cast<size_t>((y + r + dy) * w + r + dx)];
                for (int x = 0; x < bm.width; ++x) {
                    const auto v = static_cast<uint8_t>(static_cast<float>(src[x]) * wgt);
                    if (v > dst[x])
                        dst[x] = v;
                }
            }
        }
    bm.width = w;
    bm.height = h;
    bm.pitch = w;
    // The bitmap now borrows dilated_, which the next Dilate overwrites, so it must be blitted
    // before then.
    bm.alpha = dilated_.data();
    bm.left -= r;
    bm.top -= r;
}

// Measures without rasterising, so laying out text takes no atlas space. A glyph that is already
// cached supplies its advance directly.
float FontLibrary::Advance(FontId font, int pixelSize, uint32_t cp) {
    if (!backend_ || font < 0 || font >= fontCount() || pixelSize <= 0)
        return 0;
    const uint64_t key = Key(font, pixelSize, 0, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second.advance;
    if (auto it = advances_.find(key); it != advances_.end())
        return it->second;
    const int face = FaceFor(font, cp);
    float advance = 0;
    if (face < 0) {
        // As GetGlyph: the font's "?" stands in.
        if (cp != '?')
            advance = Advance(font, pixelSize, '?');
    } else if (!backend_->GlyphAdvance(face, pixelSize, cp, advance)) {
        advance = 0;
    }
    advances_.emplace(key, advance);
    return advance;
}

// The font's own faces take precedence over the global fallbacks.
int FontLibrary::FaceFor(FontId font, uint32_t cp) {
    const Font& f = fonts_[static_cast<size_t>(font)];
    for (int fc : f.faces)
        if (backend_->HasGlyph(fc, cp))
            return fc;
    for (int fc : globalFallbacks_)
        if (backend_->HasGlyph(fc, cp))
            return fc;
    return -1;
}

const Glyph* FontLibrary::Rasterise(FontId font, int size, int outline, uint32_t cp) {
    const int face = FaceFor(font, cp);
    if (face < 0) {
        // Nobody draws it: show the font's "?" (remembered under this code point too).
        const Glyph* q = cp != '?' ? GetGlyph(font, size, outline, '?') : nullptr;
        // The copy shares the atlas rectangle of "?", so many undrawable characters cost one
        // bitmap. It is taken by value before the insertion into the same map.
        Glyph g = q ? *q : Glyph{};
        return &glyphs_.emplace(Key(font, size, outline, cp), g).first->second;
    }
    GlyphBitmap bm;
    Glyph g;
    if (backend_->RenderGlyph(face, size, cp, bm)) {
        if (outline > 0 && bm.width > 0 && bm.height > 0)
            Dilate(bm, outline);
        g.advance = bm.advance;
        g.left = static_cast<int16_t>(bm.left);
        g.top = static_cast<int16_t>(bm.top);
        // A space has an advance but no pixels, so it is cached without claiming atlas room.
        if (bm.width > 0 && bm.height > 0) {
            int x = 0, y = 0;
            if (!atlas_.Allocate(bm.width, bm.height, x, y)) {
                // Full: start over; texts see the new generation and lay out again.
                Log::Info("UI glyph atlas full (%zu glyphs); emptied", glyphs_.size());
                EmptyAtlas();
                // The atlas is empty at this point, so a second failure means the glyph is too
                // large for it.
                if (!atlas_.Allocate(bm.width, bm.height, x, y))
                    return nullptr;
            }
            atlas_.Blit(x, y, bm);
            g.width = static_cast<uint16_t>(bm.width);
            g.height = static_cast<uint16_t>(bm.height);
            g.atlasX = static_cast<uint16_t>(x);
            g.atlasY = static_cast<uint16_t>(y);
        }
        ++rasterised_;
    }
    // A failed render is stored as an empty glyph with no advance, so the backend isn't asked
    // again until the cache is cleared.
    return &glyphs_.emplace(Key(font, size, outline, cp), g).first->second;
}

} // namespace engine::ui
