#include "engine/render/SpriteRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/WorldAffine.h"

namespace engine {

void SpriteRenderer::Draw(DrawList& out) {
    if (sprite.empty())
        return;
    const Affine2 xf = WorldAffine(*transform()) *
                       Affine2::TRS({}, 0, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    if (sprite.mesh) {
        Shapes::AppendMesh(out, *sprite.mesh, xf, color, TintAdd(tint));
        return;
    }
    out.Begin(sortingLayer, sortingOrder, sprite.texture);
    const Color c = ApplyMaterial(Color::white(), color, tint);
    const float x0 = -sprite.pivot.x * sprite.size.x, x1 = x0 + sprite.size.x;
    const float y0 = -sprite.pivot.y * sprite.size.y, y1 = y0 + sprite.size.y;
    // uv0 is the region's top-left: the top edge (y1) samples v0.
    const uint32_t a = out.AddVertex(xf.Apply({x0, y1}), c, {sprite.uv0.x, sprite.uv0.y});
    const uint32_t b = out.AddVertex(xf.Apply({x1, y1}), c, {sprite.uv1.x, sprite.uv0.y});
    const uint32_t d = out.AddVertex(xf.Apply({x1, y0}), c, {sprite.uv1.x, sprite.uv1.y});
    const uint32_t e = out.AddVertex(xf.Apply({x0, y0}), c, {sprite.uv0.x, sprite.uv1.y});
    out.AddTriangle(a, b, d);
    out.AddTriangle(a, d, e);
}

} // namespace engine
