/*
 * Turns convex polygons into clipped triangle fans in a DrawList and computes outline points of
 * rounded rectangles and ellipses. Between Begin and End, callers set a texture and push
 * half-planes; ConvexPolygon cuts its vertices against the current planes in screen pixels,
 * continues or opens a command for the texture, and Emit applies the post scale and offset last.
 * Clip planes nest by depth: read clipDepth() before pushing and hand it to PopTo afterwards. The
 * ShapePoints functions hold no state and write to the caller's buffer.
 */
#include "engine/ui/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// The normal is the edge turned by a quarter and is not normalised, so Eval gives a scaled
// distance, of which the clipper uses only the sign and ratios. The flip makes the order of a and
// b irrelevant. If a and b coincide, the normal and d are zero and every point passes.
HalfPlane HalfPlane::Through(Vector2 a, Vector2 b, Vector2 inside) {
    Vector2 e = b - a;
    HalfPlane h;
    h.n = Vector2{-e.y, e.x};
    h.d = Vector2::Dot(h.n, a);
    if (h.Eval(inside) < 0) {
        h.n = -h.n;
        h.d = -h.d;
    }
    return h;
}

// The white texel is kept from one Begin to the next; texture, planes and counters start over.
void Painter::Begin(DrawList* out, int order, Vector2 postScale, Vector2 postOffset) {
    out_ = out;
    order_ = order;
    postScale_ = postScale;
    postOffset_ = postOffset;
    texture_ = -1;
    openTexture_ = -2;
    openCmd_ = ~size_t{0};
    planeCount_ = 0;
    clipped_ = 0;
    culled_ = 0;
}

void Painter::End() {
    out_ = nullptr;
    planeCount_ = 0;
}

void Painter::PushPlane(const HalfPlane& h) {
    if (planeCount_ < kMaxPlanes)
        planes_[static_cast<size_t>(planeCount_++)] = h;
}

void Painter::PushRect(const Affine2& m, const Rect& r) {
    Vector2 p0 = m.Apply({r.x, r.y}), p1 = m.Apply({r.x + r.w, r.y});
    Vector2 p2 = m.Apply({r.x + r.w, r.y + r.h}), p3 = m.Apply({r.x, r.y + r.h});
    // The centre goes through m as well, so the inner side comes out right even when m mirrors.
    Vector2 c = m.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    PushPlane(HalfPlane::Through(p0, p1, c));
    PushPlane(HalfPlane::Through(p1, p2, c));
    PushPlane(HalfPlane::Through(p2, p3, c));
    PushPlane(HalfPlane::Through(p3, p0, c));
}

void Painter::EnsureCommand(int texture) {
    // A command is continued only while it is still the last in the list, so geometry drawn after
    // someone else's command keeps its place in the drawing order.
    if (openCmd_ == out_->cmds.size() - 1 && !out_->cmds.empty() && openTexture_ == texture)
        return;
    out_->Begin(SortingLayer::UI, order_, texture);
    openCmd_ = out_->cmds.size() - 1;
    openTexture_ = texture;
}

uint32_t Painter::Emit(const PaintVertex& v, bool white) {
    Vector2 p{v.p.x * postScale_.x + postOffset_.x, v.p.y * postScale_.y + postOffset_.y};
    return out_->AddVertex(p, v.c, white ? whiteUv_ : v.uv);
}

namespace {
PaintVertex LerpVertex(const PaintVertex& a, const PaintVertex& b, float t) {
    return {Vector2::Lerp(a.p, b.p, t), Color::Lerp(a.c, b.c, t), Vector2::Lerp(a.uv, b.uv, t)};
}
} // namespace

void Painter::ConvexPolygon(const PaintVertex* v, int n) {
    if (!out_ || n < 3)
        return;
    if (n > kMaxPolygon)
        n = kMaxPolygon;
    const PaintVertex* poly = v;
    int count = n;
    bool anyClip = false;
    for (int k = 0; k < planeCount_; ++k) {
        const HalfPlane& h = planes_[static_cast<size_t>(k)];
        int inside = 0;
        for (int i = 0; i < count; ++i)
            if (h.Eval(poly[i].p) >= 0)
                ++inside;
        if (inside == 0) {
            ++culled_;
            return;
        }
        if (inside == count)
            continue;
        // Sutherland–Hodgman against this plane; a convex polygon stays convex.
        anyClip = true;
        // The two buffers swap roles from cut to cut; the first cut reads the caller's array,
        // which is not written.
        PaintVertex* dst = (poly == bufA_.data()) ? bufB_.data() : bufA_.data();
        int m = 0;
        const int cap = static_cast<int>(bufA_.size());
        // One step writes up to two vertices, so stopping at cap - 1 keeps both inside the buffer.
        // Cutting a convex polygon adds at most one vertex per plane, which the kMaxPlanes extra
        // slots make room for.
        for (int i = 0; i < count && m < cap - 1; ++i) {
            const PaintVertex& a = poly[i];
            const PaintVertex& b = poly[(i + 1) % count];
            float da = h.Eval(a.p), db = h.Eval(b.p);
            if (da >= 0)
                dst[m++] = a;
            // The signs differ here, so da - db is not zero; da 3 and db -1 cross at t = 0.75.
            if ((da >= 0) != (db >= 0))
                dst[m++] = LerpVertex(a, b, da / (da - db));
        }
        poly = dst;
        count = m;
        if (count < 3) {
            ++culled_;
            return;
        }
    }
    if (anyClip)
        ++clipped_;
    const bool white = texture_ < 0 && whiteTexture_ >= 0;
    EnsureCommand(texture_ >= 0 ? texture_ : whiteTexture_);
    uint32_t first = Emit(poly[0], white);
    uint32_t prev = Emit(poly[1], white);
    for (int i = 2; i < count; ++i) {
        uint32_t cur = Emit(poly[i], white);
        out_->AddTriangle(first, prev, cur);
        prev = cur;
    }
}

namespace ShapePoints {

int CornerSegments(float radius, float pixelsPerUnit) {
    float px = radius * pixelsPerUnit;
    if (px <= 1.0f)
        return 1;
    // A radius of 16 px gives ceil(4.8) = 5 segments, 64 px gives 10 and 400 px is held at 16.
    int s = static_cast<int>(std::ceil(std::sqrt(px) * 1.2f));
    return s < 2 ? 2 : (s > 16 ? 16 : s);
}

// Rounded corners take 4 × (segs + 1) points, 20 for segs 4, starting on the top edge where the
// top-right arc begins; a smaller cap cuts the outline short.
int Rounded(Rect r, float radius, int segs, Vector2* out, int cap) {
    float maxR = std::min(r.w, r.h) * 0.5f;
    if (radius > maxR)
        radius = maxR;
    if (radius <= 0.0f || segs < 1) {
        if (cap < 4)
            return 0;
        out[0] = {r.x, r.y};
        out[1] = {r.x + r.w, r.y};
        out[2] = {r.x + r.w, r.y + r.h};
        out[3] = {r.x, r.y + r.h};
        return 4;
    }
    // One quarter circle, turned by a quarter for each corner (rotation by 90° is a swap).
    Vector2 q[17];
    if (segs > 16)
        segs = 16;
    const float step = (PI * 0.5f) / static_cast<float>(segs);
    const float cs = std::cos(step), sn = std::sin(step);
    Vector2 d{0, -1}; // up, then turning clockwise on screen (y down) towards right
    for (int i = 0; i <= segs; ++i) {
        q[i] = d;
        d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
    // Repeated rotation gathers rounding error, so the last point is set exactly to meet the
    // straight edge.
    q[segs] = {1, 0};
    // Corners clockwise on screen: top-right, bottom-right, bottom-left, top-left.
    const Vector2 centers[4] = {{r.x + r.w - radius, r.y + radius},
                                {r.x + r.w - radius, r.y + r.h - radius},
                                {r.x + radius, r.y + r.h - radius},
                                {r.x + radius, r.y + radius}};
    int n = 0;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= segs && n < cap; ++i) {
            Vector2 v = q[i];
            // With y down, {-y, x} is a clockwise quarter turn: up {0, -1} becomes right {1, 0}.
            for (int k = 0; k < c; ++k)
                v = {-v.y, v.x};
            out[n++] = {centers[c].x + v.x * radius, centers[c].y + v.y * radius};
        }
    return n;
}

int Ellipse(Rect r, int segments, Vector2* out, int cap) {
    if (segments > cap)
        segments = cap;
    const Vector2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float step = 2.0f * PI / static_cast<float>(segments);
    // One sine and cosine serve the whole outline: d turns by the same step on a unit circle and
    // is then stretched by half the width and height.
    const float cs = std::cos(step), sn = std::sin(step);
    Vector2 d{1, 0};
    for (int i = 0; i < segments; ++i) {
        out[i] = {c.x + d.x * r.w * 0.5f, c.y + d.y * r.h * 0.5f};
        d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
    return segments;
}

} // namespace ShapePoints

} // namespace engine::ui
