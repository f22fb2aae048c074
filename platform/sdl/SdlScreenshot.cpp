/*
 * Chains three steps that can each fail: make the offscreen backend, capture the scene into an
 * RGBA buffer, and encode that buffer as PNG. The first failure ends the call with false.
 */
#include "platform/sdl/SdlScreenshot.h"

#include "engine/render/RenderModule.h"
#include "platform/sdl/SdlRenderer.h"

#include <memory>
#include <vector>

namespace platform {

bool WriteScreenshot(engine::Engine& engine, const std::filesystem::path& file, int width,
                     int height, std::string* error) {
    std::unique_ptr<SdlRenderBackend> backend = SdlRenderBackend::Offscreen(width, height, error);
    if (!backend)
        return false;
    engine::RenderModule* module = engine.GetModule<engine::RenderModule>();
    // Declared after backend, so a temporary module is destroyed before the backend it drew with.
    std::unique_ptr<engine::RenderModule> temporary;
    if (!module) {
        temporary = std::make_unique<engine::RenderModule>(engine);
        module = temporary.get();
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!module->Capture(*backend, rgba, w, h)) {
        if (error)
            *error = "reading the offscreen frame failed";
        return false;
    }
    return SavePng(file, rgba.data(), w, h, error);
}

} // namespace platform
