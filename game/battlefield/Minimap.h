#pragma once
// A camera pinned just under the top of its own first view: at first activation it notes the
// world rectangle it sees, then each frame it sits at (0, top of that rectangle − 0.5, 0).
#include "engine/Object.h"

namespace game {

class Minimap : public engine::Component {
public:
    // The view at first activation (x, y the lower-left corner): centred on the camera,
    // height twice its orthographic size, width that height times the aspect.
    engine::Rect bound;

    void Awake() override;
    void Update() override;
};

} // namespace game
