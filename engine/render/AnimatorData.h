#pragma once
// Animator state machines from designer data:
//
//   { "parameters": { "display": "Bool", "bounce": "Trigger", "speed": "Float", "n": "Int" },
//     "default": "Hidden",
//     "states": [
//       { "name": "Hidden", "skeleton": "idle" },
//       { "name": "Bounce", "length": 0.5, "speed": 1.2, "skeleton": "salto", "skeletonLoop":
//       false,
//         "clip": { "length": 0.5, "loop": false, "tracks": [
//           { "path": "label", "property": "Scale", "keys": [[0, 1], [0.25, 1.3], [0.5, 1]] } ] } }
//           ],
//     "transitions": [
//       { "from": "Hidden", "to": "Bounce", "when": ["display", "bounce"] },
//       { "from": "Bounce", "to": "Hidden", "exitTime": 1 },
//       { "from": "", "to": "Hidden", "whenNot": ["display"], "greater": { "speed": 2 } } ] }
//
// "from": "" (or absent) is any state. Conditions: "when" (triggers and bools set), "whenNot"
// (bools clear), "greater" / "less" (floats and ints), "equals" (ints). Track properties are the
// AnimatedProperty names (PositionX, PositionY, ScaleX, ScaleY, Scale, Rotation, ColorR, ColorG,
// ColorB, ColorA, Active); keys are [time, value] in time order. Sprite-frame motions are set
// in code (sprites are not data).
#include "engine/Data.h"
#include "engine/render/Animator.h"

#include <memory>

namespace engine {

// Throws DataError naming the file and key for any bad or unknown value.
std::shared_ptr<AnimatorController> LoadAnimatorController(const DataObject& o);

} // namespace engine
