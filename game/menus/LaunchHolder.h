#pragma once
// The holder of what the launch scenes share (the splash and loading look). It has no behaviour of
// its own beyond surviving scene changes: the first one claims Instance and persists, a later copy
// destroys its own object when it wakes.
#include "engine/Object.h"

namespace game {

class LaunchHolder : public engine::Component {
public:
    static LaunchHolder* Instance();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
