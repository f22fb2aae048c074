/*
 * Turns a shape, its colours and a fill amount into clipped triangles for the painter. Draw
 * settles the rectangle, pushes the clip planes for the fill, then layers shadow, outline and body
 * from back to front through DrawLayer. DrawLayer builds points in canvas units, and At maps them
 * to screen pixels and colours them by height. Clip planes go through the same matrix, so a
 * rotated image is cut along its own axes. Draw returns the painter's clip stack to the depth it
 * found.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Painter.h"

#include <cmath>

namespace engine::ui {

namespace {
// Capacity of the stack buffers in DrawLayer. The clamps there keep a star to 80 points and an
// ellipse to 96 segments; a longer polygon is cut off here.
constexpr int kMaxPoints = 160;

// The inset stops at half the size on each axis: a box 10 wide inset by 8 moves in by 5 and has
// width 0, which DrawLayer then skips.
Rect Inset(Rect r, float d) {
    float dx = std::min(d, r.w * 0.5f), dy = std::min(d, r.h * 0.5f);
    return {r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy};
}

// The gradient is measured in canvas units before the matrix applies, so it turns with the image.
// A zero height takes the top colour instead of dividing by zero.
PaintVertex At(const Affine2& m, Vector2 p, const Rect& r, Color top, Color bottom) {
    if (top == bottom)
        return {m.Apply(p), top, {}};
    float t = r.h > 0 ? (p.y - r.y) / r.h : 0.0f;
    return {m.Apply(p), Color::Lerp(top, bottom, t), {}};
}

// Radial fill: the half-plane of angles [a, a + 180°] (clockwise from the top, y down).
HalfPlane AngleHalf(const Affine2& m, Vector2 c, float a) {
    // For a = 0, u points up and in points right, so the right half is kept: 0° to 180° clockwise.
    Vector2 u{std::sin(a), -std::cos(a)};
    Vector2 in{std::cos(a), std::sin(a)};
    return HalfPlane::Through(m.Apply(c), m.Apply(c + u), m.Apply(c + in));
}
} // namespace

void Image::DrawLayer(Painter& p, const DrawState& s, Rect r, float radius, Color top,
                      Color bottom) {
    if (r.w <= 0 || r.h <= 0)
        return;
    const Affine2& m = s.matrix;
    Vector2 pts[kMaxPoints];
    PaintVertex v[kMaxPoints];
    int n = 0;
    switch (shape) {
    case ImageShape::Rectangle:
    case ImageShape::Rounded: {
        if (shape == ImageShape::Rectangle)
            radius = 0;
        n = ShapePoints::Rounded(r, radius, ShapePoints::CornerSegments(radius, s.pixelsPerUnit),
                                 pts, kMaxPoints);
        break;
    }
    case ImageShape::Ellipse: {
        float px = std::max(r.w, r.h) * s.pixelsPerUnit;
        // Roughly one segment per 3 pixels of the longer side: 110 pixels give 38. Small ellipses
        // still get 16.
        int segs = Mathf::Clamp(static_cast<int>(px * 0.35f), 16, 96);
        n = ShapePoints::Ellipse(r, segs, pts, kMaxPoints);
        break;
    }
    case ImageShape::Star:
    case ImageShape::Polygon: {
        Vector2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        if (shape == ImageShape::Star) {
            int k = Mathf::Clamp(starPoints, 3, 40);
            for (int i = 0; i < 2 * k; ++i) {
                float a = PI * static_cast<float>(i) / static_cast<float>(k);
                float f = (i % 2 == 0) ? 0.5f : 0.5f * starInnerRatio;
                pts[n++] = {c.x + std::sin(a) * r.w * f, c.y - std::cos(a) * r.h * f};
            }
        } else {
            // The mean of the vertices becomes the fan's centre; an empty polygon leaves n at 0
            // and draws nothing.
            Vector2 sum{};
            for (size_t i = 0; i < polygon.size() && n < kMaxPoints; ++i) {
                pts[n] = {r.x + polygon[i].x * r.w, r.y + polygon[i].y * r.h};
                sum += pts[n++];
            }
            if (n > 0)
                c = sum / static_cast<float>(n);
        }
        // Star-shaped around c: one triangle per edge (works for concave outlines).
        PaintVertex vc = At(m, c, r, top, bottom);
        for (int i = 0; i < n; ++i) {
            PaintVertex a = At(m, pts[i], r, top, bottom);
            PaintVertex b = At(m, pts[(i + 1) % n], r, top, bottom);
            p.Triangle(vc, a, b);
        }
        return;
    }
    case ImageShape::Sprite: {
        if (sprite.textured()) {
            Vector2 uv[4] = {
                sprite.uv0, {sprite.uv1.x, sprite.uv0.y}, sprite.uv1, {sprite.uv0.x, sprite.uv1.y}};
            Vector2 q[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
            for (int i = 0; i < 4; ++i) {
                v[i] = At(m, q[i], r, top, bottom);
                v[i].uv = uv[i];
            }
            int prev = p.texture();
            p.SetTexture(sprite.texture);
            p.ConvexPolygon(v, 4);
            p.SetTexture(prev);
        } else if (sprite.mesh && !sprite.mesh->Empty()) {
            const ShapeMesh& mesh = *sprite.mesh;
            // The mesh's bounding box is stretched onto r, so its own origin and units do not
            // matter. A flat box would divide by zero in map, hence the return below.
            Vector2 lo = mesh.positions[0], hi = lo;
            for (Vector2 q : mesh.positions) {
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
            }
            Vector2 ext = hi - lo;
            if (ext.x <= 0 || ext.y <= 0)
                return;
            // Mesh y points up; the canvas's y points down.
            auto map = [&](Vector2 q) {
                Vector2 l{r.x + (q.x - lo.x) / ext.x * r.w, r.y + (hi.y - q.y) / ext.y * r.h};
                return l;
            };
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                PaintVertex t[3];
                for (int k = 0; k < 3; ++k) {
                    uint32_t idx = mesh.indices[i + static_cast<size_t>(k)];
                    Vector2 l = map(mesh.positions[idx]);
                    t[k] = At(m, l, r, top, bottom);
                    if (idx < mesh.colors.size())
                        t[k].c = t[k].c * mesh.colors[idx];
                }
                p.ConvexPolygon(t, 3);
            }
        }
        return;
    }
    }
    for (int i = 0; i < n; ++i)
        v[i] = At(m, pts[i], r, top, bottom);
    p.ConvexPolygon(v, n);
}

void Image::Draw(Painter& p, const DrawState& s) {
    Rect r = s.rect;
    if (shape == ImageShape::Sprite && preserveAspect) {
        // Anything without a texture is fitted as a square. A 200 × 100 texture in a 100 × 100
        // rectangle gives k = 0.5, so 100 × 50, moved down by 25.
        Vector2 want = sprite.textured() ? sprite.size : Vector2{1, 1};
        if (want.x > 0 && want.y > 0 && r.w > 0 && r.h > 0) {
            float k = std::min(r.w / want.x, r.h / want.y);
            Vector2 sz = want * k;
            r = {r.x + (r.w - sz.x) * 0.5f, r.y + (r.h - sz.y) * 0.5f, sz.x, sz.y};
        }
    }
    const float fill = Mathf::Clamp01(fillAmount);
    if (fillMethod != FillMethod::None && fill <= 0)
        return;
    const Affine2& m = s.matrix;
    const int depth = p.clipDepth();

    // The outline is the full shape painted beneath a smaller body, not a ring, so the order of
    // these calls matters.
    auto drawAll = [&] {
        if (shadowOffset.x != 0 || shadowOffset.y != 0) {
            Color sc = AlphaOnly(shadowColor, s);
            DrawLayer(p, s, {r.x + shadowOffset.x, r.y + shadowOffset.y, r.w, r.h}, cornerRadius,
                      sc, sc);
        }
        Rect inner = r;
        if (outlineWidth > 0) {
            Color oc = AlphaOnly(outlineColor, s);
            DrawLayer(p, s, r, cornerRadius, oc, oc);
            inner = Inset(r, outlineWidth);
        }
        // The inner box keeps concentric corners.
        DrawLayer(p, s, inner, std::max(0.0f, cornerRadius - outlineWidth),
                  Final(Color::white(), s), Final(gradientBottom, s));
    };

    if (fillMethod == FillMethod::None || fill >= 1.0f) {
        drawAll();
    } else if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const bool h = fillMethod == FillMethod::Horizontal;
        // Widen past the shadow so the cut edge is the only one that clips.
        float ext = 4 * (std::fabs(shadowOffset.x) + std::fabs(shadowOffset.y)) + 1;
        // The point in lies one unit to the kept side of the cut. With r.x = 0, r.w = 200 and fill
        // 0.25, the cut is at 50 keeping the left, or at 150 keeping the right when filling from
        // the end.
        Vector2 a, b, in;
        if (h) {
            float cut = fillFromEnd ? r.x + r.w * (1 - fill) : r.x + r.w * fill;
            a = {cut, r.y - ext};
            b = {cut, r.y + r.h + ext};
            in = {fillFromEnd ? cut + 1 : cut - 1, r.y};
        } else {
            float cut = fillFromEnd ? r.y + r.h * (1 - fill) : r.y + r.h * fill;
            a = {r.x - ext, cut};
            b = {r.x + r.w + ext, cut};
            in = {r.x, fillFromEnd ? cut + 1 : cut - 1};
        }
        p.PushPlane(HalfPlane::Through(m.Apply(a), m.Apply(b), m.Apply(in)));
        drawAll();
    } else {
        Vector2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        const float sweep = fill * 2 * PI;
        float start = fillStartDegrees * Deg2Rad;
        // Counterclockwise, the wedge moves back so that it ends at the start angle: a quarter
        // fill from the top covers -90° to 0°.
        if (!fillClockwise)
            start -= sweep;
        // Two half-planes intersect in the wedge. A quarter fill from the top uses 0° to 180° and
        // -90° to 90°, leaving 0° to 90°.
        if (sweep <= PI) {
            p.PushPlane(AngleHalf(m, c, start));
            p.PushPlane(AngleHalf(m, c, start + sweep - PI));
            drawAll();
        } else {
            // Intersected half-planes cannot keep more than a half turn, so the rest is a second
            // pass. At fill 0.75 it keeps 180° to 360° cut with 90° to 270°, which is 180° to
            // 270°. Without the PopTo between them, the first plane would clip that pass away.
            p.PushPlane(AngleHalf(m, c, start));
            drawAll();
            p.PopTo(depth);
            p.PushPlane(AngleHalf(m, c, start + PI));
            p.PushPlane(AngleHalf(m, c, start + sweep - PI));
            drawAll();
        }
    }
    p.PopTo(depth);
}

} // namespace engine::ui
