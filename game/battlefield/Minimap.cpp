/*
 * Pins its object half a unit below the top of the view noted at Awake: bottom -5 and height 10
 * give y 4.5.
 */
#include "game/battlefield/Minimap.h"

#include "engine/render/Camera.h"

namespace game {

void Minimap::Awake() {
    if (auto* cam = GetComponent<engine::Camera>())
        bound = cam->viewBounds();
}

void Minimap::Update() {
    transform()->SetPosition({0, bound.y + bound.h - 0.5f, 0});
}

} // namespace game
