#pragma once
// Particle systems from designer data. A preset is a JSON object whose keys are the
// ParticleSystem fields of the same names; every key is optional, unknown keys are errors:
//
//   { "maxParticles": 200, "duration": 0.2, "looping": false, "playOnAwake": false,
//     "startLifetime": [0.2, 0.5], "startSpeed": [4, 9], "startSize": 0.08,
//     "startColor": "#ffd27a", "startColor2": "#ff7a2a", "gravityModifier": 0.3,
//     "rateOverTime": 0, "bursts": [{"time": 0, "count": 200}], "direction": 0, "spread": 40,
//     "colorOverLife": [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": "#ffffff00"}],
//     "sizeOverLife": [1, 0.2], "shape": "Circle", "worldSpace": true,
//     "sortingLayer": "Foreground", "sortingOrder": 2 }
//
// Ranges ([min, max]) may also be given as one number.
#include "engine/Data.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// Applies the preset; throws DataError naming the file and key on a bad value. Call it where
// the system's fields are set (a builder, before Awake).
void ConfigureParticles(ParticleSystem& ps, const DataObject& preset);

} // namespace engine
