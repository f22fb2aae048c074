#pragma once
// "BackdropPreview": one run background with the battlefield effects firing (trails, muzzle
// bursts and smoke, blood on two targets), for looking at the art. The background comes from
// the environment variable GRAVEMIRE_BACKDROP (a BackgroundTypes name or value, default
// Normal); in a window N / Right shows the next one, P / Left the previous, 1..7 one by value.
#include "engine/Engine.h"

namespace scenes {

void BuildBackdropPreview(engine::Engine& e);

} // namespace scenes
