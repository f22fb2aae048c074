#pragma once
// Appends UI geometry to a DrawList: convex polygons in screen pixels, clipped on the CPU
// against a stack of half-planes (scroll view viewports, fill amounts), then mapped into the
// list's space (the render module's canvas pixels). Untextured geometry uses the glyph atlas's
// white texel when one is set, so a whole canvas of shapes and text stays one texture and the
// render module merges it into few backend calls. Fixed buffers only: no allocation.
#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Shapes.h"

#include <array>
#include <cstdint>

namespace engine::ui {

struct PaintVertex {
    Vector2 p;
    Color c;
    Vector2 uv;
};

// Inside where Dot(n, p) >= d.
struct HalfPlane {
    Vector2 n;
    float d = 0;
    float Eval(Vector2 p) const { return n.x * p.x + n.y * p.y - d; }
    // The half-plane left of the line a→b that holds `inside`.
    static HalfPlane Through(Vector2 a, Vector2 b, Vector2 inside);
};

class Painter {
public:
    static constexpr int kMaxPlanes = 24;
    static constexpr int kMaxPolygon = 256;

    // Starts appending to `out` on the UI layer at `order`; screen points p land at
    // p × postScale + postOffset in the list.
    void Begin(DrawList* out, int order, Vector2 postScale = {1, 1}, Vector2 postOffset = {});
    void End();
    DrawList* output() const { return out_; }
    // Opens a command of that texture for geometry appended straight to output() (a skeleton
    // in a popup), in screen pixels mapped through PostTransform(); no clipping applies.
    void OpenCommand(int texture) { EnsureCommand(texture); }
    Affine2 PostTransform() const {
        Affine2 m;
        m.a = postScale_.x;
        m.d = postScale_.y;
        m.tx = postOffset_.x;
        m.ty = postOffset_.y;
        return m;
    }

    // The texture of what follows (-1: untextured).
    void SetTexture(int texture) { texture_ = texture; }
    int texture() const { return texture_; }
    // A texel that is opaque white, for untextured geometry; texture -1 disables it.
    void SetWhiteTexel(int texture, Vector2 uv) {
        whiteTexture_ = texture;
        whiteUv_ = uv;
    }
    int whiteTexture() const { return whiteTexture_; }
    Vector2 whiteUv() const { return whiteUv_; }

    // --- clipping (screen space) ---
    int clipDepth() const { return planeCount_; }
    void PushPlane(const HalfPlane& h);
    // Four planes: the rectangle `local` (canvas units) through matrix m.
    void PushRect(const Affine2& m, const Rect& local);
    void PopTo(int depth) { planeCount_ = depth < planeCount_ ? depth : planeCount_; }

    // --- geometry (screen pixels) ---
    // A convex polygon (fan from v[0]), clipped against the planes.
    void ConvexPolygon(const PaintVertex* v, int n);
    void Triangle(const PaintVertex& a, const PaintVertex& b, const PaintVertex& c) {
        PaintVertex t[3] = {a, b, c};
        ConvexPolygon(t, 3);
    }

    // Statistics for tests and benchmarks.
    int polygonsClipped() const { return clipped_; }
    int polygonsCulled() const { return culled_; }

private:
    uint32_t Emit(const PaintVertex& v, bool textured);
    void EnsureCommand(int texture);

    DrawList* out_ = nullptr;
    int order_ = 0;
    Vector2 postScale_{1, 1};
    Vector2 postOffset_{};
    int texture_ = -1;
    int whiteTexture_ = -1;
    Vector2 whiteUv_{};
    int openTexture_ = -2;
    size_t openCmd_ = ~size_t{0};
    std::array<HalfPlane, kMaxPlanes> planes_{};
    int planeCount_ = 0;
    std::array<PaintVertex, kMaxPolygon + kMaxPlanes> bufA_{};
    std::array<PaintVertex, kMaxPolygon + kMaxPlanes> bufB_{};
    int clipped_ = 0;
    int culled_ = 0;
};

// Outline points of shapes in canvas units, written to `out` (at most `cap`); return the count.
namespace ShapePoints {
int Rounded(Rect r, float radius, int cornerSegments, Vector2* out, int cap);
int Ellipse(Rect r, int segments, Vector2* out, int cap);
// Segments per quarter circle for a radius seen at `pixelsPerUnit` screen pixels.
int CornerSegments(float radius, float pixelsPerUnit);
} // namespace ShapePoints

} // namespace engine::ui
