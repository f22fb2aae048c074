#pragma once
// Screenshots without a window: the engine's current scene drawn by SDL's software renderer
// into an offscreen surface and written as PNG. Needs no display (headless --screenshot).
#include "engine/Engine.h"

#include <filesystem>
#include <string>

namespace platform {

// Draws the scene as it stands (no frame is run) at width × height, letterboxed like the
// window, and writes the PNG. Uses the engine's RenderModule (its textures) when it has one.
// False with error when the surface, the renderer or the file cannot be made.
bool WriteScreenshot(engine::Engine& engine, const std::filesystem::path& file, int width = 1280,
                     int height = 720, std::string* error = nullptr);

} // namespace platform
