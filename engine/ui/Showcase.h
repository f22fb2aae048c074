#pragma once
// A panel that shows every UI widget working, in the game's look: the in-run HUD (health bar,
// counters, hold buttons for moving and firing, an air strike with a radial cooldown), a
// settings card (sliders, an input field, buttons, a disabled one), a scroll view of weapon
// cards snapping to pages, and a modal pause popup that pops in and out. Values move by
// themselves so a screenshot shows fills and changing numbers. Needs the UI module.
#include "engine/Engine.h"

namespace engine::ui {

// Builds the panel's canvases (call from a scene builder); returns the HUD canvas object.
GameObject* BuildWidgetShowcase(Engine& engine);

} // namespace engine::ui
