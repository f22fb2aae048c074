#include "game/battlefield/Fog.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace game {

void Fog::Awake() {
    renderer_ = GetComponent<engine::SpriteRenderer>();
    if (renderer_)
        offset = renderer_->textureOffset;
}

void Fog::FixedUpdate() {
    offset.x += spd * engine().time().fixedDeltaTime;
    // The texture repeats once per unit of offset: wrapping there keeps the picture and the
    // float's precision (a wrap at the texture's pixel width would let it grow for hours).
    offset.x -= std::floor(offset.x);
    if (renderer_)
        renderer_->textureOffset = offset;
}

} // namespace game
