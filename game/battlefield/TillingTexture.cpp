#include "game/battlefield/TillingTexture.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace game {

void TillingTexture::Awake() {
    renderer_ = GetComponent<engine::SpriteRenderer>();
    lastStep_ = engine().time().timeSinceLevelLoad;
}

void TillingTexture::Update() {
    const double now = engine().time().timeSinceLevelLoad;
    if (now - lastStep_ <= updateRatio || !renderer_)
        return;
    lastStep_ = now;
    engine::Vector2 o = renderer_->textureOffset;
    o.x += tillingX;
    o.y += tillingY;
    // Whole repeats change nothing on screen; dropping them keeps the offset small.
    renderer_->textureOffset = {o.x - std::floor(o.x), o.y - std::floor(o.y)};
    renderer_->textureScale.x = offsetX;
}

} // namespace game
