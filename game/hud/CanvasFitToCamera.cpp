/*
 * Chooses the canvas fit from the main camera's flag anew on each call, so a change of camera is
 * followed.
 */
#include "game/hud/CanvasFitToCamera.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game::hud {

void CanvasFitToCamera::Apply() {
    if (!canvas)
        canvas = GetComponent<engine::ui::Canvas>();
    if (!canvas)
        return;
    // Without a main camera the canvas gets Viewport.
    const engine::Camera* cam = engine::Camera::main();
    canvas->fit = cam && cam->extendBeyondCanvas ? engine::ui::CanvasFit::Screen
                                                 : engine::ui::CanvasFit::Viewport;
}

} // namespace game::hud
