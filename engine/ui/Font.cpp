#include "engine/ui/Font.h"

#include "engine/Log.h"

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
      metrics_(&nodes_) {
    glyphs_.reserve(4096);
    metrics_.reserve(256);
}

uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = (b0 & 0xe0) == 0xc0 ? 2 : (b0 & 0xf0) == 0xe0 ? 3 : (b0 & 0xf8) == 0xf0 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xfffd;
    }
    uint32_t cp = b0 & (0x7f >> len);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (b & 0x3f);
    }
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    i += static_cast<size_t>(len);
    if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0xfffd;
    return cp;
}

size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        DecodeUtf8(s, i);
        ++n;
    }
    return n;
}

// ---------------------------------------------------------------- atlas

GlyphAtlas::GlyphAtlas(int size) : size_(size), rgba_(static_cast<size_t>(size * size) * 4, 0) {
    Reset();
    generation_ = 1;
}

void GlyphAtlas::Reset() {
    std::memset(rgba_.data(), 0, rgba_.size());
    // A 3×3 white block at the corner: untextured shapes sample its centre.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            std::memset(&rgba_[static_cast<size_t>((y * size_ + x) * 4)], 255, 4);
    shelfX_ = 4;
    shelfY_ = 0;
    shelfH_ = 4;
    ++revision_;
    ++generation_;
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
    const int cw = w + 1, ch = h + 1;
    if (cw > size_ || ch > size_)
        return false;
    if (shelfX_ + cw > size_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + ch > size_)
        return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += cw;
    if (ch > shelfH_)
        shelfH_ = ch;
    return true;
}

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
    int face =
        !f.faces.empty() ? f.faces[0] : (!globalFallbacks_.empty() ? globalFallbacks_[0] : -1);
    FaceMetrics m = face >= 0 ? backend_->Metrics(face, pixelSize) : FaceMetrics{};
    return metrics_.emplace(key, m).first->second;
}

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
    bm.alpha = dilated_.data();
    bm.left -= r;
    bm.top -= r;
}

const Glyph* FontLibrary::Rasterise(FontId font, int size, int outline, uint32_t cp) {
    const Font& f = fonts_[static_cast<size_t>(font)];
    int face = -1;
    for (int fc : f.faces)
        if (backend_->HasGlyph(fc, cp)) {
            face = fc;
            break;
        }
    if (face < 0)
        for (int fc : globalFallbacks_)
            if (backend_->HasGlyph(fc, cp)) {
                face = fc;
                break;
            }
    if (face < 0) {
        // Nobody draws it: show the font's "?" (remembered under this code point too).
        const Glyph* q = cp != '?' ? GetGlyph(font, size, outline, '?') : nullptr;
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
        if (bm.width > 0 && bm.height > 0) {
            int x = 0, y = 0;
            if (!atlas_.Allocate(bm.width, bm.height, x, y)) {
                // Full: start over; texts see the new generation and lay out again.
                Log::Info("UI glyph atlas full (%zu glyphs); emptied", glyphs_.size());
                atlas_.Reset();
                glyphs_.clear();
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
    return &glyphs_.emplace(Key(font, size, outline, cp), g).first->second;
}

} // namespace engine::ui
