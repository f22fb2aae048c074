#pragma once
// The data of a sprite-frame animation (muzzle flashes, the spray's puff): its frames and
// durations, and a scale for the object that plays it (0 keeps the object's scale).
#include "engine/render/FrameAnimation.h"

#include <memory>

namespace game {

struct AnimationSet {
    std::shared_ptr<const engine::FrameAnimation> animation;
    float scale = 0;
    explicit operator bool() const { return animation != nullptr; }
};

} // namespace game
