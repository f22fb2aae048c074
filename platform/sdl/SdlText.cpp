/*
 * Opens font files through SDL_ttf and turns their glyphs into metrics, advances and tightly
 * cropped 8-bit alpha bitmaps. A face is an index into faces_, handed out by OpenFace. Each face
 * keeps one font whose size Sized switches on demand, so size-dependent calls go through it first.
 * Rendered pixels sit in the shared scratch_ buffer, so a bitmap must be used or copied before the
 * next RenderGlyph.
 */
#include "platform/sdl/SdlText.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace platform {

SdlText::SdlText() {
    scratch_.reserve(256 *
                     256); // the largest title glyph: a glyph drawn in a frame does not grow it
    ok_ = TTF_Init() == 0;
    if (!ok_)
        engine::Log::Error("SDL_ttf could not start: %s", TTF_GetError());
}

SdlText::~SdlText() {
    // Fonts go before TTF_Quit, because SDL_ttf must still be running when they are closed.
    for (Face& f : faces_)
        if (f.font)
            TTF_CloseFont(f.font);
    if (ok_)
        TTF_Quit(); // reference counted by SDL_ttf
}

int SdlText::OpenFace(const std::filesystem::path& file) {
    if (!ok_)
        return -1;
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), 32);
    if (!f) {
        engine::Log::Error("font %s cannot be opened: %s", file.string().c_str(), TTF_GetError());
        return -1;
    }
    faces_.push_back({f, 32});
    return static_cast<int>(faces_.size() - 1);
}

TTF_Font* SdlText::Sized(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(faces_.size()))
        return nullptr;
    Face& f = faces_[static_cast<size_t>(face)];
    // Changing the size makes SDL_ttf drop its cached glyphs, so an unchanged size is skipped. The
    // new size is recorded only on success, so a failed change is tried again next time.
    if (f.size != pixelSize && TTF_SetFontSize(f.font, pixelSize) == 0)
        f.size = pixelSize;
    return f.font;
}

bool SdlText::HasGlyph(int face, uint32_t cp) {
    if (face < 0 || face >= static_cast<int>(faces_.size()))
        return false;
    return TTF_GlyphIsProvided32(faces_[static_cast<size_t>(face)].font, cp) != 0;
}

engine::ui::FaceMetrics SdlText::Metrics(int face, int pixelSize) {
    TTF_Font* f = Sized(face, pixelSize);
    if (!f)
        return {};
    // SDL_ttf gives the descent as a negative number below the baseline; negated, -7 becomes 7.
    return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
            static_cast<float>(TTF_FontLineSkip(f))};
}

bool SdlText::GlyphAdvance(int face, int pixelSize, uint32_t cp, float& advance) {
    TTF_Font* f = Sized(face, pixelSize);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (!f || TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0)
        return false;
    advance = static_cast<float>(adv);
    return true;
}

bool SdlText::RenderGlyph(int face, int pixelSize, uint32_t cp, engine::ui::GlyphBitmap& out) {
    TTF_Font* f = Sized(face, pixelSize);
    if (!f)
        return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return false;
    out = {};
    out.advance = static_cast<float>(advance);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s)
        return true; // nothing to draw (a space), but it advances
    // argb may be the same surface as s; the second free below runs only when a conversion made a
    // new one.
    SDL_Surface* argb = s;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
        argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        SDL_FreeSurface(s);
        return false;
    }
    // The surface is one line tall with its top at the ascent above the baseline; the pen
    // sits at its left edge, moved right for glyphs that reach left of the pen.
    const int penX = std::max(0, -minx);
    const int baseline = TTF_FontAscent(f);
    SDL_LockSurface(argb);
    // The box starts inside out, so a glyph without any inked pixel leaves x1 below x0 and returns
    // with only its advance set.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        // Rows are stepped by pitch in bytes, since a row may be padded beyond its pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        out.pitch = out.width;
        scratch_.resize(static_cast<size_t>(out.width * out.height));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                scratch_[static_cast<size_t>(y * out.width + x)] = alphaAt(x0 + x, y0 + y);
        out.alpha = scratch_.data();
        // Both offsets are relative to the pen on the baseline, with y downwards. With minx -2,
        // penX is 2, so ink from column 0 gives left -2; ascent 30 and first inked row 8 give top
        // -22.
        out.left = x0 - penX;
        out.top = y0 - baseline;
    }
    SDL_UnlockSurface(argb);
    if (argb != s)
        SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return true;
}

} // namespace platform
