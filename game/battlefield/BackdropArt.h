#pragma once
// The run backgrounds drawn as layered night scenes of vector silhouettes: sky, stars, the
// moon "luna", drifting clouds, far, middle and near silhouettes (sliding with the player for
// a parallax feel), fog bands (Fog) and the street the player walks on, then a vignette.
// Drawn for a camera centred at (0, 2.5) with orthographic size 5: the street's walking
// surface is y = 0 and the layers cover BackgroundSettings::width around x = 0.
#include "engine/Engine.h"
#include "game/battlefield/BackgroundSettings.h"

namespace game {

// Builds one background under a new root object named "Background <member name>".
// Allocates (load time only).
engine::GameObject* BuildBackdrop(engine::Engine& e, const BackgroundSettings& settings,
                                  BackgroundTypes type);

} // namespace game
