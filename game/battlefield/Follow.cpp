/*
 * Copies the followed object's world x and y each frame, and stays put while there is none.
 */
#include "game/battlefield/Follow.h"

namespace game {

void Follow::Update() {
    if (!ObjectToFollow)
        return;
    const engine::Vector3 target = ObjectToFollow->transform()->position();
    const engine::Vector3 own = transform()->position();
    transform()->SetPosition({target.x, target.y, own.z});
}

} // namespace game
