/*
 * Turns outlines into indexed triangles with a colour per vertex, and copies finished meshes into
 * a draw list. Polygons are cut into ears, ellipses and rounded boxes become fans around a centre,
 * and lines become quads between joins. Each builder takes the current vertex count as its base
 * and appends, so one mesh can hold many shapes. The builders share the mesh's scratch vectors, so
 * outline data kept there lasts only until the next builder runs. AppendMesh shifts the indices
 * again, by the vertices already in the draw list.
 */
#include "engine/render/Shapes.h"

#include <cmath>

namespace engine {

Affine2 Affine2::TRS(Vector2 t, float rotationDeg, Vector2 s) {
    const float r = rotationDeg * Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // The columns are the rotated axes, each scaled by its own factor, so scale acts before
    // rotation and translation comes last.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Color LinearGradient::At(Vector2 p) const {
    const Vector2 axis = to - from;
    const float len2 = axis.SqrLength();
    // Coinciding end points give no direction and would divide by zero below, so the whole shape
    // takes c0.
    if (len2 <= 0)
        return c0;
    // Only the part of p along the axis counts: from (0,0) to (4,0), the point (1,7) gives 4 / 16
    // = 0.25.
    return Color::Lerp(c0, c1, Vector2::Dot(p - from, axis) / len2);
}

namespace Shapes {
namespace {

constexpr float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Tolerance for "zero" areas, scaled to the polygon's extent so units do not matter.
float AreaEpsilon(std::span<const Vector2> pts) {
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (Vector2 p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float ext = std::max(maxX - minX, maxY - minY);
    return ext * ext * 1e-7f;
}

// The cross product is twice the triangle's area, which is why eps is an area and not a distance.
// Returns 1 for a left turn, -1 for a right turn and 0 for nearly collinear points.
int Orientation(Vector2 a, Vector2 b, Vector2 c, float eps) {
    const float v = Cross(b - a, c - a);
    return v > eps ? 1 : (v < -eps ? -1 : 0);
}

// Tests only the bounding box of a and b, so the answer holds only for a point already found
// collinear with them.
bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(Vector2 a, Vector2 b, Vector2 c, Vector2 d, float eps) {
    const int o1 = Orientation(a, b, c, eps), o2 = Orientation(a, b, d, eps);
    const int o3 = Orientation(c, d, a, eps), o4 = Orientation(c, d, b, eps);
    // A proper crossing puts the ends of each segment strictly on opposite sides of the other. A
    // zero orientation is left to the checks below, which ask whether the collinear end really
    // lies within the segment.
    if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0)
        return true;
    if (o1 == 0 && OnSegment(a, b, c))
        return true;
    if (o2 == 0 && OnSegment(a, b, d))
        return true;
    if (o3 == 0 && OnSegment(c, d, a))
        return true;
    if (o4 == 0 && OnSegment(c, d, b))
        return true;
    return false;
}

// Inclusive test for a counter-clockwise triangle (a, b, c).
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float eps) {
    // The negative tolerance counts points on an edge as inside, so an ear whose edge runs through
    // another vertex is refused.
    return Cross(b - a, p - a) >= -eps && Cross(c - b, p - b) >= -eps &&
           Cross(a - c, p - c) >= -eps;
}

// Adds one position and one colour together; AppendMesh relies on the two vectors having equal
// length. The paint sees the local point, so a gradient moves with its shape under xf.
void PushVertex(ShapeMesh& mesh, Vector2 local, const Paint& paint, const Affine2& xf) {
    mesh.positions.push_back(xf.Apply(local));
    mesh.colors.push_back(paint.At(local));
}

} // namespace

// Shoelace sum over the closed outline, with the modulo joining the last point to the first. The
// unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
float SignedArea(std::span<const Vector2> pts) {
    const size_t n = pts.size();
    float a = 0;
    for (size_t i = 0; i < n; ++i)
        a += Cross(pts[i], pts[(i + 1) % n]);
    return a * 0.5f;
}

bool IsSimplePolygon(std::span<const Vector2> pts) {
    const size_t n = pts.size();
    if (n < 3)
        return false;
    const float eps = AreaEpsilon(pts);
    if (std::fabs(SignedArea(pts)) <= eps)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % n];
        // The squared limit is 1e-10 of the squared extent, so an edge shorter than about 1/100000
        // of the extent counts as a repeated point.
        if ((b - a).SqrLength() <= eps * 1e-3f)
            return false; // repeated point
        // Starting at i + 1 tests each pair of edges once; the cost still grows with the square of
        // the point count.
        for (size_t j = i + 1; j < n; ++j) {
            // Adjacent edges share an end by construction.
            if (j == i + 1 || (i == 0 && j == n - 1))
                continue;
            if (SegmentsTouch(a, b, pts[j], pts[(j + 1) % n], eps))
                return false;
        }
    }
    return true;
}

// Keeps the numbers of the uncut vertices in scratch and removes one per round until three remain,
// so the loop must end. Triangles keep the winding of the input. The work can grow with the cube
// of the point count.
bool Triangulate(std::span<const Vector2> pts, uint32_t base, std::vector<uint32_t>& out,
                 std::vector<uint32_t>& scratch) {
    const size_t n = pts.size();
    if (n < 3)
        return false;
    const float eps = AreaEpsilon(pts);
    const float area = SignedArea(pts);
    if (std::fabs(area) <= eps)
        return false;
    const bool ccw = area > 0;
    auto P = [&](uint32_t i) { return pts[i]; };
    // Signed turn at b, positive when convex for the polygon's winding.
    auto Turn = [&](uint32_t a, uint32_t b, uint32_t c) {
        const float v = Cross(P(b) - P(a), P(c) - P(b));
        return ccw ? v : -v;
    };
    // Remembered so that a failure halfway can take back the triangles already written.
    const size_t outStart = out.size();
    scratch.clear();
    for (uint32_t i = 0; i < n; ++i)
        scratch.push_back(i);

    size_t i = 0;
    while (scratch.size() > 3) {
        const size_t m = scratch.size();
        bool cut = false;
        // The search resumes where the last ear was cut. After m tries it has visited each
        // remaining vertex once.
        for (size_t tries = 0; tries < m; ++tries, i = (i + 1) % m) {
            const uint32_t ia = scratch[(i + m - 1) % m], ib = scratch[i],
                           ic = scratch[(i + 1) % m];
            // A reflex or flat corner cannot be an ear.
            if (Turn(ia, ib, ic) <= eps)
                continue;
            Vector2 a = P(ia), b = P(ib), c = P(ic);
            // InTriangle expects counter-clockwise corners. Only these copies are swapped; the
            // indices written below keep the outline's order.
            if (!ccw)
                std::swap(a, c);
            bool blocked = false;
            for (size_t j = 0; j < m && !blocked; ++j) {
                const uint32_t v = scratch[j];
                if (v == ia || v == ib || v == ic)
                    continue;
                const Vector2 p = P(v);
                // Outlines may visit the same position twice. Without this skip, the inclusive
                // test would let the twin of a corner block its own ear.
                if (p == a || p == b || p == c)
                    continue; // a vertex repeated at a corner
                blocked = InTriangle(p, a, b, c, eps);
            }
            if (blocked)
                continue;
            out.push_back(base + ia);
            out.push_back(base + ib);
            out.push_back(base + ic);
            scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(i));
            // After the erase, i names the following vertex, or lies past the end if the last one
            // was cut.
            if (i >= scratch.size())
                i = 0;
            cut = true;
            break;
        }
        if (cut)
            continue;
        // No ear: drop a straight-through vertex if there is one, else the outline crosses
        // itself.
        bool dropped = false;
        for (size_t k = 0; k < m; ++k) {
            const uint32_t ia = scratch[(k + m - 1) % m], ib = scratch[k],
                           ic = scratch[(k + 1) % m];
            const float t = Turn(ia, ib, ic);
            // The dot product tells a straight-through vertex from a spike: both have almost no
            // turn, but a spike doubles back and gives a negative dot, so it stays.
            if (std::fabs(t) <= eps && Vector2::Dot(P(ib) - P(ia), P(ic) - P(ib)) >= 0) {
                scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(k));
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            out.resize(outStart);
            return false;
        }
        // The list has shrunk, so the old position may lie outside it.
        i = 0;
    }
    // The last three vertices may be collinear, and then they add no triangle.
    if (std::fabs(Turn(scratch[0], scratch[1], scratch[2])) > eps) {
        out.push_back(base + scratch[0]);
        out.push_back(base + scratch[1]);
        out.push_back(base + scratch[2]);
    }
    return out.size() > outStart;
}

void EllipsePoints(std::vector<Vector2>& out, Vector2 center, Vector2 radii, int segments) {
    // Fewer than three points enclose no area.
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i) {
        // Dividing by segments stops one step short of the full turn, so the first point is not
        // repeated. Four segments give 0, 90, 180 and 270 degrees.
        const float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({center.x + std::cos(t) * radii.x, center.y + std::sin(t) * radii.y});
    }
}

void RoundedBoxPoints(std::vector<Vector2>& out, Vector2 center, Vector2 size, float radius,
                      int cornerSegments) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // A larger radius would push the corner centres past each other and fold the outline.
    radius = Mathf::Clamp(radius, 0.0f, std::min(hx, hy));
    if (radius <= 0 || cornerSegments < 1) {
        out.push_back({center.x + hx, center.y - hy});
        out.push_back({center.x + hx, center.y + hy});
        out.push_back({center.x - hx, center.y + hy});
        out.push_back({center.x - hx, center.y - hy});
        return;
    }
    // Arc centres in counter-clockwise order from the upper right, so that arc q begins at q * 90
    // degrees.
    const Vector2 corners[4] = {{center.x + hx - radius, center.y + hy - radius},
                                {center.x - hx + radius, center.y + hy - radius},
                                {center.x - hx + radius, center.y - hy + radius},
                                {center.x + hx - radius, center.y - hy + radius}};
    for (int q = 0; q < 4; ++q) {
        // Both ends of an arc are included, and the straight sides arise between one arc's end and
        // the next one's start. Five segments give six points a corner, 24 in all unless some
        // coincide.
        for (int s = 0; s <= cornerSegments; ++s) {
            const float t =
                (static_cast<float>(q) + static_cast<float>(s) / cornerSegments) * (PI * 0.5f);
            const Vector2 p{corners[q].x + std::cos(t) * radius,
                            corners[q].y + std::sin(t) * radius};
            // Corners meet when the radius is half a side: skip the repeated point.
            if (!out.empty() && (out.back() - p).SqrLength() < 1e-12f)
                continue;
            out.push_back(p);
        }
    }
}

bool FillPolygon(ShapeMesh& mesh, std::span<const Vector2> pts, const Paint& paint,
                 const Affine2& xf) {
    // Triangulate runs before any vertex is pushed, with indices that point at the vertices about
    // to follow. On failure it restores the index list, so the mesh is unchanged.
    const uint32_t base = mesh.VertexCount();
    if (!Triangulate(pts, base, mesh.indices, mesh.scratchIndices))
        return false;
    for (Vector2 p : pts)
        PushVertex(mesh, p, paint, xf);
    return true;
}

void FillConvex(ShapeMesh& mesh, std::span<const Vector2> pts, const Paint& paint,
                const Affine2& xf) {
    if (pts.size() < 3)
        return;
    const uint32_t base = mesh.VertexCount();
    for (Vector2 p : pts)
        PushVertex(mesh, p, paint, xf);
    // Five points give the triangles (0,1,2), (0,2,3) and (0,3,4).
    for (uint32_t i = 1; i + 1 < pts.size(); ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + i);
        mesh.indices.push_back(base + i + 1);
    }
}

namespace {
// A fan around a centre vertex: the centre carries its own gradient colour, which keeps a
// linear gradient exact across the shape.
void FillAroundCenter(ShapeMesh& mesh, Vector2 center, std::span<const Vector2> ring,
                      const Paint& paint, const Affine2& xf) {
    // The centre takes base and the ring follows it, hence the + 1 below; the modulo closes the
    // fan. A ring of 28 points makes 29 vertices and 28 triangles. The centre must see the whole
    // ring, or triangles would overlap.
    const uint32_t base = mesh.VertexCount();
    PushVertex(mesh, center, paint, xf);
    for (Vector2 p : ring)
        PushVertex(mesh, p, paint, xf);
    const uint32_t n = static_cast<uint32_t>(ring.size());
    for (uint32_t i = 0; i < n; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + 1 + i);
        mesh.indices.push_back(base + 1 + (i + 1) % n);
    }
}
} // namespace

void FillEllipse(ShapeMesh& mesh, Vector2 center, Vector2 radii, const Paint& paint, int segments,
                 const Affine2& xf) {
    // The point builders append, so points left by an earlier shape must go first.
    mesh.scratchPoints.clear();
    EllipsePoints(mesh.scratchPoints, center, radii, segments);
    FillAroundCenter(mesh, center, mesh.scratchPoints, paint, xf);
}

void FillRoundedBox(ShapeMesh& mesh, Vector2 center, Vector2 size, float radius, const Paint& paint,
                    int cornerSegments, const Affine2& xf) {
    mesh.scratchPoints.clear();
    RoundedBoxPoints(mesh.scratchPoints, center, size, radius, cornerSegments);
    FillAroundCenter(mesh, center, mesh.scratchPoints, paint, xf);
}

void StrokePolyline(ShapeMesh& mesh, std::span<const Vector2> input, float width, bool closed,
                    const Paint& paint, const Affine2& xf) {
    if (width <= 0)
        return;
    // Repeated points have no direction; drop them (into a copy: `input` may be our scratch).
    std::vector<Vector2>& pts = mesh.scratchPoints;
    if (input.data() != pts.data()) {
        pts.clear();
        pts.insert(pts.end(), input.begin(), input.end());
    }
    size_t w = 0;
    // Compacts in place: w never passes r, and each point is compared with the last one kept, so a
    // run of equal points shrinks to one.
    for (size_t r = 0; r < pts.size(); ++r)
        if (w == 0 || (pts[r] - pts[w - 1]).SqrLength() > 1e-12f)
            pts[w++] = pts[r];
    pts.resize(w);
    // The caller may repeat the first point to close the line; the closing segment would then have
    // no direction.
    if (closed && pts.size() > 2 && (pts.front() - pts.back()).SqrLength() <= 1e-12f)
        pts.pop_back();
    const size_t n = pts.size();
    if (n < 2)
        return;
    // A closed strip of two points would run back over its only segment.
    if (n == 2)
        closed = false;

    const float hw = width * 0.5f;
    constexpr float kMiterLimit = 4.0f;
    auto Normal = [](Vector2 from, Vector2 to) {
        const Vector2 d = (to - from).Normalized();
        return Vector2{-d.y, d.x};
    };
    auto Add = [&](Vector2 p) {
        PushVertex(mesh, p, paint, xf);
        return mesh.VertexCount() - 1;
    };
    // Vertex numbers at one point of the line: the in pair ends the segment arriving there and the
    // out pair starts the one leaving. They are the same unless the join is bevelled.
    struct Join {
        uint32_t inL, inR, outL, outR;
    };
    // Adds vertices, and for a bevel a triangle as well, so it must run only once for each point.
    auto MakeJoin = [&](size_t i) {
        const Vector2 p = pts[i];
        const bool hasIn = closed || i > 0, hasOut = closed || i + 1 < n;
        const Vector2 nIn = hasIn ? Normal(pts[(i + n - 1) % n], p) : Vector2{};
        const Vector2 nOut = hasOut ? Normal(p, pts[(i + 1) % n]) : Vector2{};
        Join j{};
        if (!hasIn || !hasOut) {
            const Vector2 nn = hasIn ? nIn : nOut;
            j.inL = j.outL = Add(p + nn * hw);
            j.inR = j.outR = Add(p - nn * hw);
            return j;
        }
        Vector2 m = nIn + nOut;
        const float ml = m.Length();
        // Cosine of half the turn. A line that reverses has opposite normals that cancel out; the
        // zero then selects the bevel and avoids dividing by ml.
        const float cosHalf = ml > 1e-6f ? Vector2::Dot(m / ml, nIn) : 0.0f;
        if (cosHalf * kMiterLimit >= 1.0f) {
            // The mitre is longer than hw so that both edges keep their distance from the line. A
            // right angle has cosHalf 0.707 and a length of 1.414 * hw. The limit of 4 allows
            // turns up to about 151 degrees.
            m = m / ml * (hw / cosHalf);
            j.inL = j.outL = Add(p + m);
            j.inR = j.outR = Add(p - m);
            return j;
        }
        // Bevel: separate ends for each segment and a triangle over the outer gap.
        const uint32_t c = Add(p);
        j.inL = Add(p + nIn * hw);
        j.inR = Add(p - nIn * hw);
        j.outL = Add(p + nOut * hw);
        j.outR = Add(p - nOut * hw);
        // On a left turn the gap opens on the right side, and the other way round.
        const bool leftTurn = Cross(nIn, nOut) > 0;
        mesh.indices.push_back(c);
        mesh.indices.push_back(leftTurn ? j.inR : j.inL);
        mesh.indices.push_back(leftTurn ? j.outR : j.outL);
        return j;
    };
    auto Quad = [&](const Join& a, const Join& b) {
        mesh.indices.insert(mesh.indices.end(), {a.outL, a.outR, b.inR, a.outL, b.inR, b.inL});
    };
    const Join first = MakeJoin(0);
    Join prev = first;
    for (size_t i = 1; i < n; ++i) {
        const Join cur = MakeJoin(i);
        Quad(prev, cur);
        prev = cur;
    }
    // Reusing the first join closes the loop on the same vertices, so no seam is left.
    if (closed)
        Quad(prev, first);
}

void AppendMesh(DrawList& out, const ShapeMesh& mesh, const Affine2& xf, Color multiply,
                Color add) {
    if (mesh.Empty())
        return;
    // A mesh extends the last command whatever its settings, so a caller that needs its own layer
    // or order must begin a command first.
    if (out.cmds.empty())
        out.Begin(SortingLayer::Default, 0);
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    const size_t n = mesh.positions.size();
    out.vertices.resize(base + n);
    // Taken after the resize, which may move the storage.
    Vertex* dst = out.vertices.data() + base;
    // Shapes are mostly solid: pack a colour once per run of equal vertex colours.
    Color last = mesh.colors[0];
    uint32_t packed = PackColor(last * multiply + add);
    for (size_t i = 0; i < n; ++i) {
        const Color& c = mesh.colors[i];
        if (!(c == last)) {
            last = c;
            packed = PackColor(c * multiply + add);
        }
        const Vector2 p = xf.Apply(mesh.positions[i]);
        dst[i] = Vertex{p.x,
                        p.y,
                        static_cast<uint8_t>(packed),
                        static_cast<uint8_t>(packed >> 8),
                        static_cast<uint8_t>(packed >> 16),
                        static_cast<uint8_t>(packed >> 24),
                        0,
                        0};
    }
    const size_t first = out.indices.size();
    out.indices.resize(first + mesh.indices.size());
    uint32_t* idx = out.indices.data() + first;
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        idx[i] = base + mesh.indices[i];
    // The command covers its triangles by count, so the new indices have to be added to it.
    out.cmds.back().indexCount += static_cast<uint32_t>(mesh.indices.size());
}

} // namespace Shapes
} // namespace engine
