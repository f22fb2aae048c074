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
    // Textured sprites: the material's texture offset and tiling. The sprite shows the region
    // repeated textureScale times across, starting textureOffset repeats in (scrolling fog,
    // parallax layers). SDL clamps texture coordinates, so repeats are drawn as separate
    // cells, at most kMaxTiles per axis.
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    static constexpr int kMaxTiles = 16;

    // Render phase: appends the sprite's triangles in world units.
    void Draw(DrawList& out) override;
};

} // namespace engine
