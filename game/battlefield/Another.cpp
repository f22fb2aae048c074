/*
 * Scrolls a sprite's texture offset each frame by a fixed drift plus a share of the tracked
 * player's movement. Start has to run first: it caches the renderer and the position Update
 * measures from.
 */
#include "game/battlefield/Another.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battlefield/IShooter.h"
#include "game/shared/IRunPlayer.h"

#include <cmath>

namespace game {

engine::Transform* Another::PlayerTransform() const {
    if (Player)
        return Player->transform();
    auto* c = dynamic_cast<engine::Component*>(RunPlayerShooter::CurrentPlayer());
    return c ? c->transform() : nullptr;
}

void Another::Start() {
    renderer_ = GetComponent<engine::SpriteRenderer>();
    if (renderer_)
        offset = renderer_->textureOffset;
    if (engine::Transform* p = PlayerTransform())
        lastPlayerPos = p->position();
}

void Another::Update() {
    engine::Vector3 p = lastPlayerPos;
    if (engine::Transform* t = PlayerTransform())
        p = t->position();
    offset.x += Drift + FollowX * (p.x - lastPlayerPos.x);
    offset.y += FollowY * (p.y - lastPlayerPos.y);
    // Keeps only the fraction, so the offset stays small however long it scrolls: -0.02 becomes
    // 0.98.
    offset.x -= std::floor(offset.x);
    offset.y -= std::floor(offset.y);
    lastPlayerPos = p;
    if (renderer_)
        renderer_->textureOffset = offset;
}

} // namespace game
