#pragma once
// The holder of the scene trackers (the scene controller sits beside it). It has no behaviour of
// its own beyond surviving scene changes: the first one claims instanceRef and persists, a later
// copy destroys its own object when it wakes.
#include "engine/Object.h"

namespace game {

class SceneNameManager : public engine::Component {
public:
    static SceneNameManager* instanceRef();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
