#pragma once
// The render backend on SDL_Renderer: the frame's triangles go straight to
// SDL_RenderGeometry (engine::Vertex has SDL_Vertex's layout). A window gets an accelerated
// renderer when one is available, else SDL's software renderer; an offscreen target (headless
// screenshots) is always the software renderer drawing into an RGBA surface, which needs no
// window and no display.
#include "engine/render/RenderBackend.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

class SdlRenderBackend final : public engine::RenderBackend {
public:
    // For a window; vsync when asked and supported. nullptr (with error) on failure.
    static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, bool vsync,
                                                       std::string* error = nullptr);
    // A width × height RGBA surface drawn by the software renderer.
    static std::unique_ptr<SdlRenderBackend> Offscreen(int width, int height,
                                                       std::string* error = nullptr);
    ~SdlRenderBackend() override;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void BeginFrame(engine::Color background, engine::PixelRect viewport) override;
    void Submit(const engine::DrawList& frame) override;
    void SubmitRange(const engine::DrawList& frame, size_t first, size_t end) override;
    bool BeginCache() override;
    void EndCache() override;
    void DrawCache(engine::PixelRect rect) override;
    uint64_t cacheGeneration() const override { return cacheGeneration_; }
    bool StampsRepeats() const override { return stamps_ && stampRepeats; }
    void EndFrame() override;
    void UploadTexture(int id, int width, int height, const uint8_t* rgba) override;
    void ReleaseTexture(int id) override;
    // Reads what has been drawn since BeginFrame; call it before EndFrame (a window's back
    // buffer is undefined after presenting).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    SDL_Renderer* renderer() const { return renderer_; }
    // The offscreen target, nullptr for a window.
    SDL_Surface* surface() const { return surface_; }
    // SDL's name of the renderer ("opengl", "software", ...).
    const char* name() const;
    int geometryCalls() const { return geometryCalls_; }
    // The GL driver's own name of its renderer ("" for SDL's software renderer), and whether
    // the pixels are drawn on the CPU (Mesa's llvmpipe, SDL's software renderer, ...).
    const std::string& glRenderer() const { return glName_; }
    bool rasterisesOnCpu() const { return cpuRaster_; }
    // Times this frame's drawing was handed to the GPU before the present (see SubmitRange);
    // only a GL window drawn on the CPU does that.
    int earlyFlushes() const { return earlyFlushes_; }
    bool earlyFlush = true;
    // Off: repeated commands come as every copy's triangles. On by default for a window drawn
    // on the CPU, off for a GPU's and an offscreen target.
    bool stampRepeats = true;

private:
    SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::vector<SDL_Texture*> textures_;
    SDL_Texture* cache_ = nullptr;
    int cacheW_ = 0, cacheH_ = 0;
    std::atomic<uint64_t> cacheGeneration_{0}; // render target resets (from SDL's events)
    static int OnEvent(void* self, SDL_Event* event);
    engine::PixelRect viewport_;
    bool software_ = false;
    bool cpuRaster_ = false;
    std::string glName_;
    bool drawingCache_ = false;
    int geometryCalls_ = 0;
    int earlyFlushes_ = 0;
    void (*glFlush_)() = nullptr; // GL renderers only
    void FlushEarly();
    // The viewport, cut off from row clipBottom down (INT_MAX: not cut).
    SDL_Rect ClipRect(int clipBottom) const;
    // Draws a repeated command: its triangles once into stamp_, then a copy at each offset.
    // clip: the target's clip rectangle for the copies.
    void DrawStamped(const engine::DrawList& frame, const engine::DrawCmd& cmd,
                     const SDL_Rect& clip);
    bool stamps_ = false;
    SDL_Texture* stamp_ = nullptr;
    int stampW_ = 0, stampH_ = 0;
    std::vector<engine::Vertex> stampVertices_;
};

// Writes RGBA8 pixels (rows top first) as a PNG through SDL_image. False with error on failure.
bool SavePng(const std::filesystem::path& path, const uint8_t* rgba, int width, int height,
             std::string* error = nullptr);

} // namespace platform
