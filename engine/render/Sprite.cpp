/*
 * Checks a pixel region of a stored texture and turns it into the normalised corners and world
 * size that a textured sprite carries.
 */
#include "engine/render/Sprite.h"

#include "engine/Error.h"
#include "engine/render/TextureStore.h"

#include <string>

namespace engine {

Sprite Sprite::FromTexture(const TextureStore& store, int texture, Rect r, float pixelsPerUnit,
                           Vector2 pivot) {
    const TextureData* t = store.Get(texture);
    if (!t)
        throw GameError("Sprite of unknown texture id " + std::to_string(texture));
    if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > static_cast<float>(t->width) ||
        r.y + r.h > static_cast<float>(t->height))
        throw GameError("Sprite region outside texture '" + t->name + "'");
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(pixelsPerUnit > 0))
        throw GameError("Sprite of texture '" + t->name + "' has no scale");
    Sprite s;
    s.texture = texture;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // A region at x 64, 64 wide, in a texture 256 wide spans u 0.25 to 0.5. At 100 pixels per unit
    // its width is 0.64.
    s.uv0 = {r.x / w, r.y / h};
    s.uv1 = {(r.x + r.w) / w, (r.y + r.h) / h};
    s.size = {r.w / pixelsPerUnit, r.h / pixelsPerUnit};
    s.pivot = pivot;
    return s;
}

} // namespace engine
