/*
 * Shifts its layer by a fraction of the player's travel, computed from the x values stored at
 * Start instead of summed per frame, so rounding errors don't build up.
 */
#include "game/battlefield/ParallaxLayer.h"

#include "game/battlefield/IShooter.h"
#include "game/shared/IRunPlayer.h"

namespace game {

engine::Transform* ParallaxLayer::PlayerTransform() const {
    if (Player)
        return Player->transform();
    auto* c = dynamic_cast<engine::Component*>(RunPlayerShooter::CurrentPlayer());
    return c ? c->transform() : nullptr;
}

void ParallaxLayer::Start() {
    baseX_ = transform()->localPosition().x;
    if (engine::Transform* p = PlayerTransform())
        playerStartX_ = p->position().x;
}

void ParallaxLayer::LateUpdate() {
    engine::Transform* p = PlayerTransform();
    if (!p)
        return;
    engine::Vector3 l = transform()->localPosition();
    // With factor -0.03, a player 10 units right of the start moves the layer 0.3 left.
    l.x = baseX_ + factor * (p->position().x - playerStartX_);
    transform()->SetLocalPosition(l);
}

} // namespace game
