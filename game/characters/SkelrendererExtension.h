#pragma once
// A leftover colour helper for skeletons that nothing in the game calls: its timer never moves,
// so SwapColorSkeleton writes back the colour it read.
#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class SkelrendererExtension {
public:
    static inline engine::Color Alpha0{1, 1, 1, 0};
    static inline engine::Color savedColor = engine::Color::white();
    static inline bool fadding = false;
    static inline float timer = 0;

    // Moves the skeleton's colour toward Alpha0 by timer (always 0); time is not read.
    static void SwapColorSkeleton(engine::GameObject* skeletonObject, float time);
};

} // namespace game
