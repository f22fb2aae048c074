#pragma once
// Keeps its object on a point of a bone of a skeleton (the muzzle of a weapon in a hand):
// after the skeleton has been posed each frame, the object takes the point's world position and
// the bone's world rotation (mirrored with the skeleton's flip).
#include "engine/Object.h"

#include <string>

namespace engine {
class SkeletonAnimation;
}

namespace game {

class BoneFollower : public engine::Component {
public:
    engine::SkeletonAnimation* skeleton = nullptr;
    std::string boneName;
    // The point in the bone's space.
    engine::Vector2 offset;

    // Resolves the bone once the skeleton is there.
    void Start() override;
    // Runs after the skeleton's own LateUpdate (the follower's object is created after it).
    void LateUpdate() override;
    // Places the object now from the skeleton's last pose (shots read the muzzle at once).
    void Follow();

private:
    int bone_ = -1;
};

} // namespace game
