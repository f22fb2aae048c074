#pragma once
// Scene builders by name, and the engine modules every scene runs with.
#include "engine/Engine.h"

namespace scenes {

// Registers every scene the game has ("TestingScene", ...).
void RegisterAll(engine::Engine& e);
// Adds the engine modules (physics, rendering, UI, audio) that scenes expect.
void InstallModules(engine::Engine& e);

} // namespace scenes
