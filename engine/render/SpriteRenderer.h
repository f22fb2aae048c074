#pragma once
// Draws one Sprite at its object's transform, on its sorting layer and order. The material's
// main colour multiplies the sprite, its tint adds on top (see Material.h); both are what
// IColorTarget fades. flipX / flipY mirror the sprite about the object's origin.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    bool flipX = false;
    bool flipY = false;

    // Render phase: appends the sprite's triangles in world units.
    void Draw(DrawList& out) override;
};

} // namespace engine
