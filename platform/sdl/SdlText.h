#pragma once
// Glyph rasterising for the UI with SDL_ttf. Needs no window or video subsystem (TTF_Init
// only), so headless runs and tests measure and draw text exactly as the window does.
#include "engine/ui/Font.h"

#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class SdlText final : public engine::ui::FontBackend {
public:
    SdlText();
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;
    // False when SDL_ttf could not start (then no face opens).
    bool ok() const { return ok_; }

    int OpenFace(const std::filesystem::path& file) override;
    bool HasGlyph(int face, uint32_t codepoint) override;
    engine::ui::FaceMetrics Metrics(int face, int pixelSize) override;
    bool RenderGlyph(int face, int pixelSize, uint32_t codepoint,
                     engine::ui::GlyphBitmap& out) override;
    bool GlyphAdvance(int face, int pixelSize, uint32_t codepoint, float& advance) override;

private:
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    TTF_Font* Sized(int face, int pixelSize);
    bool ok_ = false;
    std::vector<Face> faces_;
    std::vector<uint8_t> scratch_;
};

} // namespace platform
