#pragma once
// Keeps its object just in front of (or behind) its parent: at the parent's position shifted
// sideways by half its own collider's width, to the left while the player's skeleton is
// mirrored, else to the right. Switches itself off when the run ends.
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class Collider;
class SkeletonAnimation;
} // namespace engine

namespace game {

class BoundsRelocator : public engine::Component {
public:
    // The skeleton whose mirroring decides the side; none: the run controller's player's.
    engine::SkeletonAnimation* playerSkeleton = nullptr;

    // Called before the first Update: finds its collider and listens for the run's end.
    void Start() override;
    // Each frame: moves to the parent's position ± half the collider's width.
    void Update() override;
    void OnDestroy() override;

private:
    void Leave();
    engine::SkeletonAnimation* Skeleton() const;
    engine::Collider* collider_ = nullptr;
    engine::HandlerId gameEndId_ = 0;
};

} // namespace game
