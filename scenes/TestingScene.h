#pragma once
#include "engine/Engine.h"

namespace scenes {

// A showcase of the engine: objects that spin, a routine that blinks a child, delayed calls
// that spawn and retire sparks at seeded random places.
void BuildTestingScene(engine::Engine& e);

} // namespace scenes
