// Vector shape tessellation: triangles cover exactly the outline, strokes have their width,
// gradients give per-vertex colours, meshes land in the draw list transformed and tinted.
#include "engine/render/Shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Sum of triangle areas (unsigned) and whether every triangle has the polygon's winding.
float CoveredArea(const ShapeMesh& m, bool* sameWinding = nullptr, float wantSign = 0) {
    float total = 0;
    bool same = true;
    // Written as i + 2 < size() because size() - 2 would wrap round for an empty mesh; with no
    // indices the loop is skipped and the area stays 0.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector2 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      c = m.positions[m.indices[i + 2]];
        const float s = Cross(b - a, c - a) * 0.5f;
        // Absolute areas add up instead of cancelling, so overlapping or folded triangles show as
        // a total larger than the outline's area.
        total += std::fabs(s);
        if (wantSign != 0 && s * wantSign < 0)
            same = false;
    }
    if (sameWinding)
        *sameWinding = same;
    return total;
}

} // namespace

TEST(Shapes, EarClippingCoversConvexAndConcaveOutlinesExactlyInEitherWinding) {
    // The areas are worked out by hand: the comb is a 5×1 base plus three 1×2 teeth, 5 + 6 = 11.
    // The clockwise L has the points of the first L in reverse order.
    struct Case {
        const char* what;
        std::vector<Vector2> pts;
        float area;
    } cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"L shape clockwise", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, 3},
        {"comb with deep notches",
         {{0, 0},
          {5, 0},
          {5, 3},
          {4, 3},
          {4, 1},
          {3, 1},
          {3, 3},
          {2, 3},
          {2, 1},
          {1, 1},
          {1, 3},
          {0, 3}},
         5 + 3 * 2},
        {"with a collinear point", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 2},
    };
    for (const Case& c : cases) {
        ShapeMesh m;
        ASSERT_TRUE(Shapes::FillPolygon(m, c.pts, Paint::Solid(Color::white()))) << c.what;
        bool same = false;
        // The wanted winding is taken from the outline itself, so both L shapes go through the
        // same check. SignedArea has to agree in sign with Cross, or the triangles would count as
        // folded.
        const float sign = Shapes::SignedArea(c.pts) > 0 ? 1.0f : -1.0f;
        EXPECT_NEAR(CoveredArea(m, &same, sign), c.area, 1e-4f) << c.what;
        EXPECT_TRUE(same) << c.what << ": a triangle is folded over";
        EXPECT_TRUE(Shapes::IsSimplePolygon(c.pts)) << c.what;
    }
}

TEST(Shapes, SelfCrossingOrFlatOutlinesAreRefused) {
    // The edges (0, 0)–(1, 1) and (1, 0)–(0, 1) cross at (0.5, 0.5), and the two lobes wind
    // opposite ways, so the signed area is 0 as well.
    const std::vector<Vector2> bowtie = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    const std::vector<Vector2> flat = {{0, 0}, {1, 0}, {2, 0}};
    // A doubled point makes an edge of zero length. The outline still encloses 0.5, so a test of
    // area alone would let it through.
    const std::vector<Vector2> repeated = {{0, 0}, {1, 0}, {1, 0}, {0, 1}};
    EXPECT_FALSE(Shapes::IsSimplePolygon(bowtie));
    EXPECT_FALSE(Shapes::IsSimplePolygon(flat));
    EXPECT_FALSE(Shapes::IsSimplePolygon(repeated));
    ShapeMesh m;
    EXPECT_FALSE(Shapes::FillPolygon(m, flat, Paint::Solid(Color::white())));
    EXPECT_TRUE(m.Empty());
}

TEST(Shapes, EllipseAndRoundedBoxAreaAndExtent) {
    ShapeMesh e;
    Shapes::FillEllipse(e, {1, 1}, {2, 1}, Paint::Solid(Color::white()), 64);
    EXPECT_NEAR(CoveredArea(e), PI * 2 * 1, PI * 2 * 0.01f); // polygon within 1%
    float maxX = -1e9f;
    for (Vector2 p : e.positions)
        maxX = std::max(maxX, p.x);
    // Centre 1 plus radius 2 is 3; the tight tolerance demands a vertex right at the end of the
    // axis, not just near it.
    EXPECT_NEAR(maxX, 3, 1e-5f);

    ShapeMesh b;
    const float r = 0.5f;
    Shapes::FillRoundedBox(b, {0, 0}, {4, 2}, r, Paint::Solid(Color::white()), 16);
    // The four rounded corners together lose (4 − π) × 0.25 ≈ 0.215, which leaves about 7.785.
    EXPECT_NEAR(CoveredArea(b), 4 * 2 - (4 - PI) * r * r, 0.01f);
    ShapeMesh sq;
    Shapes::FillRoundedBox(sq, {0, 0}, {4, 2}, 0, Paint::Solid(Color::white()));
    EXPECT_NEAR(CoveredArea(sq), 8, 1e-5f);
}

TEST(Shapes, StrokeHasItsWidthAlongLinesAndAroundCorners) {
    ShapeMesh m;
    const std::vector<Vector2> line = {{0, 0}, {3, 0}};
    Shapes::StrokePolyline(m, line, 0.2f, false, Paint::Solid(Color::white()));
    // 3 × 0.2 = 0.6 leaves no room for caps: an open stroke ends flush with its end points.
    EXPECT_NEAR(CoveredArea(m), 3 * 0.2f, 1e-5f);
    for (Vector2 p : m.positions)
        EXPECT_NEAR(std::fabs(p.y), 0.1f, 1e-6f);

    // A closed square outline of width w centred on a 2×2 square: outer minus inner area.
    ShapeMesh sq;
    const std::vector<Vector2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    Shapes::StrokePolyline(sq, square, 0.2f, true, Paint::Solid(Color::white()));
    // 4.84 − 3.24 = 1.6. Overlap at the corners would raise the summed area and cut corners would
    // lower it, so this also checks the joins.
    EXPECT_NEAR(CoveredArea(sq), 2.2f * 2.2f - 1.8f * 1.8f, 1e-4f);

    // A hairpin turn is bevelled instead of shooting a long miter spike out.
    ShapeMesh pin;
    // The legs meet at about 2.9°, where a full miter would reach 0.1 / sin(1.43°) ≈ 4 past the
    // tip, to x ≈ 6.
    const std::vector<Vector2> hairpin = {{0, 0}, {2, 0}, {0, 0.1f}};
    Shapes::StrokePolyline(pin, hairpin, 0.2f, false, Paint::Solid(Color::white()));
    for (Vector2 p : pin.positions)
        EXPECT_LT(p.x, 2.3f);
}

TEST(Shapes, LinearGradientColoursEachVertexByItsPlaceAlongTheAxis) {
    ShapeMesh m;
    const std::vector<Vector2> quad = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    const Paint g = Paint::Linear({0, 0}, {2, 0}, Color::black(), Color::white());
    // The paint is evaluated before the transform: moving the shape keeps its colours.
    ASSERT_TRUE(Shapes::FillPolygon(m, quad, g, Affine2::TRS({5, 5}, 90, {1, 1})));
    ASSERT_EQ(m.colors.size(), 4u);
    EXPECT_EQ(m.colors[0], Color::black());
    EXPECT_EQ(m.colors[1], Color::white());
    EXPECT_EQ(m.colors[2], Color::white());
    EXPECT_EQ(m.colors[3], Color::black());
    EXPECT_NEAR(m.positions[1].x, 5, 1e-5f); // (2, 0) turned 90° about the origin, then moved
    EXPECT_NEAR(m.positions[1].y, 7, 1e-5f);
    // What counts is the distance along the axis: x = 1 is half of 2, while y = 7 runs across the
    // axis and changes nothing.
    EXPECT_EQ(g.At({1, 7}), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(g.At({9, 0}), Color::white()); // clamped past the end
}

TEST(Shapes, AppendMeshTransformsMultipliesAndTintsIntoTheOpenCommand) {
    ShapeMesh m;
    const std::vector<Vector2> tri = {{0, 0}, {1, 0}, {0, 1}};
    Shapes::FillConvex(m, tri, Paint::Solid({1, 0.5f, 0, 1}));
    DrawList out;
    out.Begin(SortingLayer::Pickups, 7);
    Shapes::AppendMesh(out, m, Affine2::TRS({10, 20}, 0, {2, 2}), {1, 1, 1, 0.5f},
                       {0, 0.25f, 0, 0});
    // There is no Begin in between, so this mesh must join the open command: 3 + 3 = 6 indices in
    // a single entry.
    Shapes::AppendMesh(out, m, {});
    ASSERT_EQ(out.cmds.size(), 1u);
    EXPECT_EQ(out.cmds[0].layer, SortingLayer::Pickups);
    EXPECT_EQ(out.cmds[0].indexCount, 6u);
    EXPECT_EQ(out.indices[3], 3u); // the second mesh's indices are offset past the first's
    EXPECT_FLOAT_EQ(out.vertices[1].x, 12);
    EXPECT_FLOAT_EQ(out.vertices[1].y, 20);
    EXPECT_EQ(out.vertices[0].r, 255);
    EXPECT_EQ(out.vertices[0].g, 191); // 0.5 + 0.25
    // 0.5 × 255 = 127.5 rounds up to 128, while green's 191.25 rounds down to 191.
    EXPECT_EQ(out.vertices[0].a, 128);

    // Rebuilding a mesh each frame reuses its storage.
    ShapeMesh frame;
    Shapes::FillEllipse(frame, {}, {1, 1}, Paint::Solid(Color::white()));
    const auto* before = frame.positions.data();
    frame.Clear();
    Shapes::FillEllipse(frame, {}, {1, 1}, Paint::Solid(Color::white()));
    // Both fills make the same number of vertices, so the second fits the storage that Clear
    // keeps. The old pointer is compared, not read.
    EXPECT_EQ(frame.positions.data(), before);
}
