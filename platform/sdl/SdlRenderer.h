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
    int geometryCalls_ = 0;
};

// Writes RGBA8 pixels (rows top first) as a PNG through SDL_image. False with error on failure.
bool SavePng(const std::filesystem::path& path, const uint8_t* rgba, int width, int height,
             std::string* error = nullptr);

} // namespace platform
