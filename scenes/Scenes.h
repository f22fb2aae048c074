#pragma once
// Scene builders by name, and the engine modules every scene runs with.
#include "engine/Engine.h"
#include "engine/ui/Font.h"

#include <memory>

namespace scenes {

// Registers every scene the game has ("TestingScene", ...).
void RegisterAll(engine::Engine& e);
// Adds the engine modules (physics, rendering, audio, and UI when a font backend is given,
// e.g. platform::SdlText) that scenes expect. Modules already present are kept.
void InstallModules(engine::Engine& e, std::unique_ptr<engine::ui::FontBackend> fonts = nullptr);

} // namespace scenes
