#pragma once
// "ModeSelection" (story or endless) and "MainMenu" (the featured character, the menu's
// buttons, the story map in story mode).
#include "engine/Engine.h"

namespace scenes {

void BuildModeSelection(engine::Engine& e);
void BuildMainMenu(engine::Engine& e);

} // namespace scenes
