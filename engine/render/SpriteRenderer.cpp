/*
 * Draws a sprite either as a copy of its vector mesh or as textured quads that repeat its region.
 * A mesh takes precedence over a texture and joins the draw list's open command, while a textured
 * sprite begins its own. Offset and scale are cut into cells along each axis, and each pair of
 * cells becomes one quad.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/WorldAffine.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpriteRenderer::Draw(DrawList& out) {
    if (sprite.empty())
        return;
    // The flip acts first, in local space, so the sprite mirrors about its pivot.
    const Affine2 xf = WorldAffine(*transform()) *
                       Affine2::TRS({}, 0, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    if (sprite.mesh) {
        Shapes::AppendMesh(out, *sprite.mesh, xf, color, TintAdd(tint));
        return;
    }
    out.Begin(sortingLayer, sortingOrder, sprite.texture);
    const Color c = ApplyMaterial(Color::white(), color, tint);
    const float x0 = -sprite.pivot.x * sprite.size.x;
    const float y1 = (1.0f - sprite.pivot.y) * sprite.size.y; // top edge
    // Along each axis, cut [offset, offset + scale) (in repeats of the region) at whole
    // repeats; each cell maps its fraction of a repeat onto the region.
    struct Cut {
        float from, to; // 0..1 along the sprite
        float t0, t1;   // 0..1 within the region
    };
    auto cuts = [](float offset, float scale, Cut* out) {
        // The negated test also catches NaN; the whole region is then shown once.
        if (!(scale > 0) || !std::isfinite(offset)) {
            out[0] = {0, 1, 0, 1};
            return 1;
        }
        int n = 0;
        float a = offset;
        const float end = offset + scale;
        // The limit protects the fixed arrays; repeats beyond it are not drawn.
        while (a < end && n < kMaxTiles) {
            const float cell = std::floor(a);
            const float b = std::min(end, cell + 1.0f);
            // Offset 0.5 and scale 2 give three cells: 0 to 0.25 shows the region from 0.5 to 1,
            // 0.25 to 0.75 shows all of it, and 0.75 to 1 shows 0 to 0.5.
            out[n++] = {(a - offset) / scale, (b - offset) / scale, a - cell, b - cell};
            // At very large offsets adding 1 no longer changes the float, so the loop would stand
            // still.
            if (b <= a)
                break;
            a = b;
        }
        return n;
    };
    Cut cx[kMaxTiles], cy[kMaxTiles];
    const int nx = cuts(textureOffset.x, textureScale.x, cx);
    const int ny = cuts(textureOffset.y, textureScale.y, cy);
    const Vector2 uvSize = sprite.uv1 - sprite.uv0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // v runs down the region (uv0 is its top-left); sprite y runs up.
            const float left = x0 + cx[i].from * sprite.size.x;
            const float right = x0 + cx[i].to * sprite.size.x;
            const float top = y1 - cy[j].from * sprite.size.y;
            const float bottom = y1 - cy[j].to * sprite.size.y;
            const float u0 = sprite.uv0.x + cx[i].t0 * uvSize.x;
            const float u1 = sprite.uv0.x + cx[i].t1 * uvSize.x;
            const float v0 = sprite.uv0.y + cy[j].t0 * uvSize.y;
            const float v1 = sprite.uv0.y + cy[j].t1 * uvSize.y;
            const uint32_t a = out.AddVertex(xf.Apply({left, top}), c, {u0, v0});
            const uint32_t b = out.AddVertex(xf.Apply({right, top}), c, {u1, v0});
            const uint32_t d = out.AddVertex(xf.Apply({right, bottom}), c, {u1, v1});
            const uint32_t e = out.AddVertex(xf.Apply({left, bottom}), c, {u0, v1});
            out.AddTriangle(a, b, d);
            out.AddTriangle(a, d, e);
        }
}

} // namespace engine
