#pragma once
// Keeps a canvas on the part of the screen the world is drawn on: the whole screen when the
// main camera extends the world over the letterbox bars (a wide phone sees more street, and
// the HUD's buttons reach its edges), else the 16:9 viewport (outside it everything is
// clipped).
#include "engine/Object.h"

namespace engine::ui {
class Canvas;
}

namespace game::hud {

class CanvasFitToCamera : public engine::Component {
public:
    // The canvas; the one on this object when not set.
    engine::ui::Canvas* canvas = nullptr;

    void Start() override { Apply(); }
    // After the frame's updates, before the frame is laid out for drawing.
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

} // namespace game::hud
