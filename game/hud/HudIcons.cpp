/*
 * Draws the HUD's icons as vector meshes and hands them out as sprites. IconSprite looks in a
 * static table and, for an icon not made yet, has Build run the matching drawing function on a new
 * mesh through a Pen. What is drawn later covers what was drawn earlier, so the drawing functions
 * lay down ink first, then colour, then shading and highlights. Where parts touch, the ink of all
 * of them usually comes before the first fill, which makes them read as one outlined shape.
 */
#include "game/hud/HudIcons.h"

#include "engine/Math.h"
#include "engine/render/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace game::hud {

using engine::Color;
using engine::Paint;
using engine::ShapeMesh;
using engine::Vector2;
namespace Shapes = engine::Shapes;

namespace {

constexpr Color Ink = Color::FromRGB(0x1c1233);
constexpr float O = 0.09f; // outline width in icon units (the box is 2 wide)

// Draws into a mesh in a [-1, 1] box, y up.
struct Pen {
    // Borrowed, not owned: the mesh must outlive the pen.
    ShapeMesh& m;

    // A vertical gradient from y0 down to y1. The defaults span the whole box; a shape that fills
    // only part of it passes its own top and bottom to get the full range of colours.
    Paint Grad(Color top, Color bottom, float y0 = 1, float y1 = -1) {
        return Paint::Linear({0, y0}, {0, y1}, top, bottom);
    }
    // Icons are drawn at most a couple of hundred pixels wide: segments by size keep the
    // curves smooth there without a triangle more than needed (every icon is drawn each frame).
    static int Segments(float r) { return r >= 0.6f ? 24 : r >= 0.3f ? 18 : 12; }
    void Circle(Vector2 c, float r, const Paint& p) {
        Shapes::FillEllipse(m, c, {r, r}, p, Segments(r));
    }
    void Ellipse(Vector2 c, Vector2 r, const Paint& p) {
        Shapes::FillEllipse(m, c, r, p, Segments(std::max(r.x, r.y)));
    }
    void Box(Vector2 c, Vector2 size, float radius, const Paint& p) {
        Shapes::FillRoundedBox(m, c, size, radius, p, radius > 0.2f ? 5 : 3);
    }
    void Poly(std::initializer_list<Vector2> pts, const Paint& p) {
        std::vector<Vector2> v(pts);
        Shapes::FillPolygon(m, v, p);
    }
    void PolyV(const std::vector<Vector2>& v, const Paint& p) { Shapes::FillPolygon(m, v, p); }
    void Line(std::initializer_list<Vector2> pts, float w, const Paint& p, bool closed = false) {
        std::vector<Vector2> v(pts);
        Shapes::StrokePolyline(m, v, w, closed, p);
    }
    void LineV(const std::vector<Vector2>& v, float w, const Paint& p, bool closed = false) {
        Shapes::StrokePolyline(m, v, w, closed, p);
    }
    // The ink rim of a polygon: a closed stroke under the fill.
    void Rim(const std::vector<Vector2>& v, float w = O) {
        // A stroke is centred on its line, so half of it falls inside the shape and is covered by
        // the fill. Hence the doubled width: for w = 0.09 the stroke is 0.18 wide and 0.09 of it
        // shows outside.
        Shapes::StrokePolyline(m, v, 2 * w, true, Paint::Solid(Ink));
        Shapes::FillPolygon(m, v, Paint::Solid(Ink));
    }
    // Keeps the mesh's bounds at the full box, so every icon maps to its image the same way.
    void Frame() {
        const Paint clear = Paint::Solid(Color::clear());
        // Two triangles with sides of 0.01 in opposite corners, fully transparent, are enough to
        // stretch the bounds over the box.
        Shapes::FillConvex(m, std::vector<Vector2>{{-1, -1}, {-0.99f, -1}, {-1, -0.99f}}, clear);
        Shapes::FillConvex(m, std::vector<Vector2>{{1, 1}, {0.99f, 1}, {1, 0.99f}}, clear);
    }
};

// Points on a circle from angle a0 to a1 in radians, counterclockwise from the right when a1 is
// larger. Both ends are included, so n steps give n + 1 points; n must be above 0, since it is a
// divisor.
std::vector<Vector2> Arc(Vector2 c, float r, float a0, float a1, int n) {
    std::vector<Vector2> v;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}

// Ten points, 36 degrees apart and starting at the top, that alternate between the outer and the
// inner radius. Even indices are the tips: i = 0 is the top tip and i = 1 the notch to its left.
std::vector<Vector2> StarPoints(float outer, float inner, Vector2 c = {0, -0.04f}) {
    std::vector<Vector2> v;
    for (int i = 0; i < 10; ++i) {
        float a = engine::PI * 0.5f + engine::PI * static_cast<float>(i) / 5.0f;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}

std::vector<Vector2> Scaled(std::vector<Vector2> v, float s, Vector2 c = {}) {
    // The offset from c is scaled, not the point itself, so the shape keeps its place around c.
    // The vector is a copy, so the caller's points stay as they are.
    for (auto& p : v)
        p = c + (p - c) * s;
    return v;
}

void Heart(Pen& p) {
    std::vector<Vector2> v;
    // Samples the well-known heart curve, whose x runs from -16 to 16. Dividing by 17.5 brings
    // that to about 0.91 and leaves room for the rim. At i = 0, y is 13 - 5 - 2 - 1 = 5, which
    // gives 5 / 17.5 + 0.12 = 0.41, the notch at the top. The last sample stops short of the first
    // because the outline closes itself.
    for (int i = 0; i < 44; ++i) {
        float t = 2 * engine::PI * static_cast<float>(i) / 44.0f;
        float s = std::sin(t);
        float x = 16 * s * s * s;
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        v.push_back({x / 17.5f, y / 17.5f + 0.12f});
    }
    p.Rim(v);
    p.PolyV(v, p.Grad(Color::FromRGB(0xff6b81), Color::FromRGB(0xc8102e), 0.8f, -0.8f));
    p.Ellipse({-0.42f, 0.42f}, {0.2f, 0.13f}, Paint::Solid(Color(1, 1, 1, 0.75f)));
    p.Circle({-0.16f, 0.5f}, 0.06f, Paint::Solid(Color(1, 1, 1, 0.7f)));
}

// A skull around c at scale s. Positions and sizes are multiplied by s but the outline width O is
// not, so a smaller skull keeps the same line weight as the other icons: at s = 0.8 the head's
// half width is 0.672 and its ink reaches 0.762.
void SkullShape(Pen& p, Vector2 c, float s) {
    const Color bone = Color::FromRGB(0xf7f2e4), boneDark = Color::FromRGB(0xc7bda2);
    const Color hole = Color::FromRGB(0x2b1d3a);
    auto at = [&](float x, float y) { return Vector2{c.x + x * s, c.y + y * s}; };
    p.Ellipse(at(0, 0.18f), {0.84f * s + O, 0.74f * s + O}, Paint::Solid(Ink));
    // Box takes full sizes where Ellipse takes radii, so the same rim adds 2 * O to the size here
    // but O to the corner radius. Head and jaw are both inked before either is filled, or the
    // jaw's outline would cut across the face.
    p.Box(at(0, -0.52f), {0.98f * s + 2 * O, 0.56f * s + 2 * O}, 0.18f * s + O, Paint::Solid(Ink));
    p.Ellipse(at(0, 0.18f), {0.84f * s, 0.74f * s}, p.Grad(bone, boneDark, c.y + s, c.y - s));
    p.Box(at(0, -0.52f), {0.98f * s, 0.56f * s}, 0.18f * s, p.Grad(bone, boneDark, c.y, c.y - s));
    p.Ellipse(at(-0.34f, 0.06f), {0.23f * s, 0.26f * s}, Paint::Solid(hole));
    p.Ellipse(at(0.34f, 0.06f), {0.23f * s, 0.26f * s}, Paint::Solid(hole));
    // Both glints are shifted the same way from their eye centres, by 0.06 right and 0.07 up, so
    // that the eyes look in one direction.
    p.Circle(at(-0.28f, 0.13f), 0.06f * s, Paint::Solid(Color::FromRGB(0xff5a3c)));
    p.Circle(at(0.40f, 0.13f), 0.06f * s, Paint::Solid(Color::FromRGB(0xff5a3c)));
    p.Poly({at(0, -0.12f), at(-0.11f, -0.34f), at(0.11f, -0.34f)}, Paint::Solid(hole));
    for (float x : {-0.24f, 0.0f, 0.24f})
        p.Line({at(x, -0.42f), at(x, -0.74f)}, 0.07f * s, Paint::Solid(hole));
    p.Ellipse(at(-0.4f, 0.6f), {0.18f * s, 0.09f * s}, Paint::Solid(Color(1, 1, 1, 0.8f)));
}

void Skull(Pen& p) {
    SkullShape(p, {0, 0.05f}, 1.0f);
}

void BossSkull(Pen& p) {
    // Shrunk and lowered to make room for the crown. The head's top is at -0.18 + 0.92 * 0.8 =
    // 0.556, above the crown's base at 0.42, so the crown, drawn afterwards, sits over the head
    // without a gap.
    SkullShape(p, {0, -0.18f}, 0.8f);
    std::vector<Vector2> crown = {{-0.62f, 0.42f}, {-0.72f, 0.95f}, {-0.36f, 0.68f}, {0, 1.0f},
                                  {0.36f, 0.68f},  {0.72f, 0.95f},  {0.62f, 0.42f}};
    p.Rim(crown, 0.07f);
    p.PolyV(crown, p.Grad(Color::FromRGB(0xffe066), Color::FromRGB(0xf08c00), 1, 0.4f));
    for (float x : {-0.36f, 0.0f, 0.36f})
        p.Circle({x, 0.56f}, 0.07f, Paint::Solid(Color::FromRGB(0xec4a3f)));
}

void Brain(Pen& p) {
    // Each entry is x, y and radius of a circle. All circles are inked first and filled second, so
    // the ink between overlapping lobes is covered and only the outer contour remains.
    const std::array<std::array<float, 3>, 7> lobes = {{{-0.56f, 0.22f, 0.42f},
                                                        {-0.18f, 0.46f, 0.44f},
                                                        {0.26f, 0.44f, 0.44f},
                                                        {0.6f, 0.16f, 0.4f},
                                                        {-0.5f, -0.26f, 0.4f},
                                                        {0.44f, -0.3f, 0.4f},
                                                        {0, -0.2f, 0.5f}}};
    for (auto& l : lobes)
        p.Circle({l[0], l[1]}, l[2] + O, Paint::Solid(Ink));
    // One gradient placed in icon coordinates serves all lobes, so the colour runs on across their
    // borders and shows no seams.
    const Paint pink = p.Grad(Color::FromRGB(0xffb3d1), Color::FromRGB(0xe0528f), 0.9f, -0.8f);
    for (auto& l : lobes)
        p.Circle({l[0], l[1]}, l[2], pink);
    const Paint fold = Paint::Solid(Color::FromRGB(0xb8336f));
    p.Line({{0.02f, 0.82f}, {-0.06f, 0.5f}, {0.06f, 0.2f}, {-0.04f, -0.1f}, {0.04f, -0.5f}}, 0.08f,
           fold);
    // Angles between 0 and pi bend these two folds upwards; the two after them use angles between
    // pi and 2 * pi and bend downwards.
    p.LineV(Arc({-0.5f, 0.12f}, 0.22f, 0.3f, 2.8f, 10), 0.07f, fold);
    p.LineV(Arc({0.48f, 0.1f}, 0.22f, 0.4f, 2.9f, 10), 0.07f, fold);
    p.LineV(Arc({-0.36f, -0.32f}, 0.2f, 3.6f, 5.9f, 10), 0.07f, fold);
    p.LineV(Arc({0.34f, -0.36f}, 0.2f, 3.5f, 5.8f, 10), 0.07f, fold);
    p.Ellipse({-0.3f, 0.62f}, {0.16f, 0.08f}, Paint::Solid(Color(1, 1, 1, 0.7f)));
}

void Bullet(Pen& p) {
    std::vector<Vector2> tip;
    tip = {{-0.34f, 0.1f}, {-0.33f, 0.42f}, {-0.26f, 0.66f}, {-0.14f, 0.86f}, {0, 0.96f},
           {0.14f, 0.86f}, {0.26f, 0.66f},  {0.33f, 0.42f},  {0.34f, 0.1f}};
    std::vector<Vector2> casing = {
        {-0.36f, -0.95f}, {0.36f, -0.95f}, {0.36f, 0.12f}, {-0.36f, 0.12f}};
    // The tip starts at y 0.1 and the casing ends at 0.12, so they overlap slightly. Both rims
    // come first to keep ink out of the joint, and the band drawn later from 0.02 to 0.14 hides
    // it.
    p.Rim(tip);
    p.Rim(casing);
    p.PolyV(tip, p.Grad(Color::FromRGB(0xffa35c), Color::FromRGB(0xc0531a), 1, 0.1f));
    p.PolyV(casing, p.Grad(Color::FromRGB(0xffe27a), Color::FromRGB(0xc98a12), 0.1f, -1));
    p.Box({0, 0.08f}, {0.76f, 0.12f}, 0.03f, Paint::Solid(Color::FromRGB(0x9a6a0c)));
    p.Box({0, -0.86f}, {0.8f, 0.16f}, 0.04f, Paint::Solid(Color::FromRGB(0xb07a10)));
    p.Box({-0.16f, -0.38f}, {0.1f, 0.74f}, 0.05f, Paint::Solid(Color(1, 1, 1, 0.55f)));
    p.Box({-0.12f, 0.5f}, {0.08f, 0.42f}, 0.04f, Paint::Solid(Color(1, 1, 1, 0.5f)));
}

void Star(Pen& p, bool earned) {
    // Earned and empty stars share this outline and rim, so one can replace the other in place
    // without a change of size.
    std::vector<Vector2> v = StarPoints(1.0f, 0.46f);
    p.Rim(v, 0.08f);
    if (earned) {
        p.PolyV(v, p.Grad(Color::FromRGB(0xfff07a), Color::FromRGB(0xf59f00), 0.9f, -0.8f));
        p.PolyV(Scaled(StarPoints(0.56f, 0.26f), 1.0f, {0, -0.04f}),
                Paint::Solid(Color(1, 1, 1, 0.28f)));
        p.Ellipse({-0.2f, 0.3f}, {0.13f, 0.08f}, Paint::Solid(Color(1, 1, 1, 0.8f)));
    } else {
        p.PolyV(v, p.Grad(Color::FromRGB(0x6f6790), Color::FromRGB(0x463f63), 0.9f, -0.8f));
        p.PolyV(Scaled(StarPoints(0.56f, 0.26f), 1.0f, {0, -0.04f}),
                Paint::Solid(Color(0, 0, 0, 0.18f)));
    }
}

void Arrow(Pen& p, bool left) {
    std::vector<Vector2> v = {{-0.78f, 0.28f}, {0.06f, 0.28f},  {0.06f, 0.72f},  {0.86f, 0},
                              {0.06f, -0.72f}, {0.06f, -0.28f}, {-0.78f, -0.28f}};
    // The points describe a right arrow, and mirroring x makes the left one. It must happen before
    // the rim and the fill, which both use the points. It also reverses the order in which they
    // run round the shape, so both directions reach FillPolygon.
    if (left)
        for (auto& q : v)
            q.x = -q.x;
    p.Rim(v, 0.1f);
    p.PolyV(v, p.Grad(Color::FromRGB(0xffffff), Color::FromRGB(0xc9d6e8), 0.7f, -0.7f));
}

void Crosshair(Pen& p) {
    const Paint ink = Paint::Solid(Ink);
    const Paint white = p.Grad(Color::FromRGB(0xffffff), Color::FromRGB(0xd9dde8));
    std::vector<Vector2> ring = Arc({0, 0}, 0.6f, 0, 2 * engine::PI, 32);
    // A full circle from Arc ends on its starting point. The stroke closes the ring itself, so the
    // repeated point is dropped to avoid a segment without length.
    ring.pop_back();
    // The ring and the four bars are inked before any white, so they merge into one figure. The
    // ink is 0.36 wide against 0.17 of white, which leaves a rim of 0.095 on each side.
    p.LineV(ring, 0.36f, ink, true);
    for (Vector2 d : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}})
        p.Line({d * 0.28f, d * 0.98f}, 0.34f, ink);
    p.Circle({0, 0}, 0.22f, ink);
    p.LineV(ring, 0.17f, white, true);
    for (Vector2 d : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}})
        p.Line({d * 0.34f, d * 0.9f}, 0.15f, white);
    p.Circle({0, 0}, 0.12f, Paint::Solid(Color::FromRGB(0xff4a3a)));
}

void Crate(Pen& p) {
    std::vector<Vector2> box = {{-0.84f, -0.96f}, {0.84f, -0.96f}, {0.84f, 0.3f}, {-0.84f, 0.3f}};
    p.Rim(box);
    p.PolyV(box, p.Grad(Color::FromRGB(0xe0a458), Color::FromRGB(0x9c6230), 0.3f, -1));
    const Paint plank = Paint::Solid(Color::FromRGB(0x7a4a22));
    p.Line({{-0.8f, -0.3f}, {0.8f, -0.3f}}, 0.08f, plank);
    p.Line({{-0.7f, -0.88f}, {0.7f, 0.22f}}, 0.14f, plank);
    p.Box({-0.76f, -0.33f}, {0.12f, 1.18f}, 0.03f, plank);
    p.Box({0.76f, -0.33f}, {0.12f, 1.18f}, 0.03f, plank);
    // The arrow starts at y 0.05, below the crate's top edge at 0.3, and is drawn last with its
    // own rim, so it stands in front of the crate.
    std::vector<Vector2> up = {{-0.2f, 0.05f}, {0.2f, 0.05f}, {0.2f, 0.5f}, {0.5f, 0.5f},
                               {0, 0.98f},     {-0.5f, 0.5f}, {-0.2f, 0.5f}};
    p.Rim(up, 0.08f);
    p.PolyV(up, p.Grad(Color::FromRGB(0xa6ff7a), Color::FromRGB(0x3fae2a), 1, 0));
}

void AcidCloud(Pen& p) {
    const Paint ink = Paint::Solid(Ink);
    // A drop with a pointed top and a round bottom; grow enlarges it for the ink pass. The tip
    // grows 1.4 times as much as the sides, because a sharp point needs more to show a rim of
    // similar width. For s = 1 and grow = 0.09 the radius goes from 0.22 to 0.31 and the tip from
    // 0.5 to 0.626 above c.
    auto drop = [&](Vector2 c, float s, const Paint& paint, float grow) {
        std::vector<Vector2> v;
        v.push_back({c.x, c.y + 0.5f * s + grow * 1.4f});
        for (int i = 0; i <= 14; ++i) {
            // The angles run from 1.15 to 1.85 pi, where the sine is negative, so the arc passes
            // below c. With the cosine negated it goes from right to left and closes up to the
            // tip.
            float a = engine::PI * (0.15f + 0.7f * static_cast<float>(i) / 14.0f) + engine::PI;
            v.push_back(
                {c.x - std::cos(a) * (0.22f * s + grow), c.y + std::sin(a) * (0.22f * s + grow)});
        }
        p.PolyV(v, paint);
    };
    const Paint acid = p.Grad(Color::FromRGB(0xc6ff6a), Color::FromRGB(0x39b81c), -0.2f, -1);
    const Vector2 drops[3] = {{-0.48f, -0.62f}, {0.06f, -0.74f}, {0.56f, -0.6f}};
    // The drops come before the cloud, which then covers their tips: the lowest tip is at -0.74 +
    // 0.5 = -0.24 and the cloud's underside at -0.27.
    for (Vector2 d : drops)
        drop(d, 1.0f, ink, O);
    for (Vector2 d : drops)
        drop(d, 1.0f, acid, 0);
    const std::array<std::array<float, 3>, 4> puffs = {
        {{-0.48f, 0.18f, 0.38f}, {0.02f, 0.42f, 0.5f}, {0.52f, 0.16f, 0.38f}, {0.0f, 0.05f, 0.4f}}};
    for (auto& c : puffs)
        p.Circle({c[0], c[1]}, c[2] + O, ink);
    // The radius is half the height, which gives a bar with round ends. It fills the gaps under
    // the puffs and gives the cloud a flat base.
    p.Box({0, -0.02f}, {1.72f + 2 * O, 0.5f + 2 * O}, 0.25f + O, ink);
    const Paint cloud = p.Grad(Color::FromRGB(0xd8d2f0), Color::FromRGB(0x8177b0), 0.9f, -0.3f);
    for (auto& c : puffs)
        p.Circle({c[0], c[1]}, c[2], cloud);
    p.Box({0, -0.02f}, {1.72f, 0.5f}, 0.25f, cloud);
    p.Ellipse({-0.1f, 0.62f}, {0.2f, 0.08f}, Paint::Solid(Color(1, 1, 1, 0.7f)));
}

void Bolt(Pen& p) {
    std::vector<Vector2> v = {{0.18f, 1.0f}, {-0.58f, -0.08f}, {-0.06f, -0.08f}, {-0.3f, -1.0f},
                              {0.62f, 0.2f}, {0.1f, 0.2f},     {0.46f, 1.0f}};
    p.Rim(v, 0.09f);
    p.PolyV(v, p.Grad(Color::FromRGB(0xfff59a), Color::FromRGB(0xffa800), 1, -1));
    p.Line({{0.22f, 0.86f}, {-0.3f, 0.02f}}, 0.07f, Paint::Solid(Color(1, 1, 1, 0.7f)));
}

void PauseIcon(Pen& p) {
    // Each bar can be finished on its own: the inked inner edges are at 0.34 - 0.21 - 0.09 = 0.04
    // from the middle, so neither bar's ink touches the other.
    for (float x : {-0.34f, 0.34f}) {
        p.Box({x, 0}, {0.42f + 2 * O, 1.36f + 2 * O}, 0.14f + O, Paint::Solid(Ink));
        p.Box({x, 0}, {0.42f, 1.36f}, 0.14f, p.Grad(Color::white(), Color::FromRGB(0xd0d6e6)));
    }
}

void PlayIcon(Pen& p) {
    std::vector<Vector2> v = {{-0.5f, 0.82f}, {0.86f, 0}, {-0.5f, -0.82f}};
    p.Rim(v, 0.1f);
    p.PolyV(v, p.Grad(Color::white(), Color::FromRGB(0xd0d6e6)));
}

void HomeIcon(Pen& p) {
    std::vector<Vector2> roof = {{-0.95f, 0.1f}, {0, 0.92f}, {0.95f, 0.1f}};
    std::vector<Vector2> body = {{-0.68f, -0.9f}, {0.68f, -0.9f}, {0.68f, 0.22f}, {-0.68f, 0.22f}};
    p.Rim(body);
    p.Rim(roof);
    // The walls reach up to 0.22 but the roof's base is at 0.1, so the roof must be filled after
    // them to cover their top edge.
    p.PolyV(body, p.Grad(Color::white(), Color::FromRGB(0xd0d6e6)));
    p.PolyV(roof, p.Grad(Color::FromRGB(0xff8a7a), Color::FromRGB(0xd1402f)));
    p.Box({0, -0.55f}, {0.42f, 0.7f}, 0.08f, Paint::Solid(Color::FromRGB(0x8a5a2b)));
}

void SpeakerIcon(Pen& p) {
    std::vector<Vector2> v = {{-0.9f, 0.3f},  {-0.45f, 0.3f},  {0.1f, 0.78f},
                              {0.1f, -0.78f}, {-0.45f, -0.3f}, {-0.9f, -0.3f}};
    p.Rim(v);
    p.PolyV(v, p.Grad(Color::white(), Color::FromRGB(0xd0d6e6)));
    for (float r : {0.42f, 0.72f}) {
        // Each wave is stroked twice, wide in ink and narrow in white, leaving (0.26 - 0.1) / 2 =
        // 0.08 of rim on each side. The outer wave's ink starts at radius 0.59, clear of the inner
        // wave's edge at 0.55.
        p.LineV(Arc({0.1f, 0}, r, -0.8f, 0.8f, 12), 0.26f, Paint::Solid(Ink));
        p.LineV(Arc({0.1f, 0}, r, -0.8f, 0.8f, 12), 0.1f, Paint::Solid(Color::white()));
    }
}

void NoteIcon(Pen& p) {
    const Paint ink = Paint::Solid(Ink);
    const Paint w = p.Grad(Color::white(), Color::FromRGB(0xd0d6e6));
    p.Ellipse({-0.42f, -0.62f}, {0.34f + O, 0.26f + O}, ink);
    p.Ellipse({0.46f, -0.42f}, {0.34f + O, 0.26f + O}, ink);
    // Both stems and the beam are one line, so the corners join. Its ink goes down before the
    // white heads and stems, or it would show as a dark line across the heads.
    p.Line({{-0.14f, -0.6f}, {-0.14f, 0.78f}, {0.74f, 0.98f}, {0.74f, -0.4f}}, 0.2f + 2 * O, ink);
    p.Line({{-0.14f, -0.6f}, {-0.14f, 0.78f}, {0.74f, 0.98f}, {0.74f, -0.4f}}, 0.2f, w);
    p.Ellipse({-0.42f, -0.62f}, {0.34f, 0.26f}, w);
    p.Ellipse({0.46f, -0.42f}, {0.34f, 0.26f}, w);
}

void DiamondIcon(Pen& p) {
    std::vector<Vector2> v = {
        {-0.92f, 0.3f}, {-0.5f, 0.78f}, {0.5f, 0.78f}, {0.92f, 0.3f}, {0, -0.92f}};
    p.Rim(v);
    p.PolyV(v, p.Grad(Color::FromRGB(0x9ff6ff), Color::FromRGB(0x168fd0), 0.8f, -0.9f));
    // The facets are translucent and let the base gradient show through: the top and the middle
    // are lightened, the right side is darkened and the left side keeps the plain gradient.
    const Paint light = Paint::Solid(Color(1, 1, 1, 0.45f));
    const Paint dark = Paint::Solid(Color(0, 0.1f, 0.3f, 0.25f));
    p.Poly({{-0.92f, 0.3f}, {0.92f, 0.3f}, {0.5f, 0.78f}, {-0.5f, 0.78f}}, light);
    p.Poly({{-0.3f, 0.3f}, {0.3f, 0.3f}, {0, -0.92f}}, light);
    p.Poly({{0.3f, 0.3f}, {0.92f, 0.3f}, {0, -0.92f}}, dark);
}

void VideoIcon(Pen& p) {
    std::vector<Vector2> body = {{-0.9f, -0.55f}, {0.3f, -0.55f}, {0.3f, 0.55f}, {-0.9f, 0.55f}};
    std::vector<Vector2> lens = {{0.3f, 0.0f}, {0.92f, 0.5f}, {0.92f, -0.5f}};
    // The lens touches the body at (0.3, 0), so both rims come first; otherwise the lens's ink
    // would darken the body's edge.
    p.Rim(body);
    p.Rim(lens);
    p.PolyV(body, p.Grad(Color::white(), Color::FromRGB(0xd0d6e6)));
    p.PolyV(lens, p.Grad(Color::white(), Color::FromRGB(0xd0d6e6)));
    p.Circle({-0.58f, 0.26f}, 0.12f, Paint::Solid(Color::FromRGB(0xec4a3f)));
}

void ShareIcon(Pen& p) {
    const Vector2 a{0.56f, 0.6f}, b{-0.56f, 0}, c{0.56f, -0.6f};
    const Paint ink = Paint::Solid(Ink);
    // The links and dots are all inked before any white. The white dots come last and cover the
    // ends and the bend of the line.
    p.Line({a, b, c}, 0.16f + 2 * O, ink);
    for (Vector2 q : {a, b, c})
        p.Circle(q, 0.32f + O, ink);
    p.Line({a, b, c}, 0.16f, Paint::Solid(Color::white()));
    for (Vector2 q : {a, b, c})
        p.Circle(q, 0.32f, p.Grad(Color::white(), Color::FromRGB(0xd0d6e6)));
}

// Makes a new mesh for one icon, with the frame put in before the drawing. A new icon needs a case
// here besides its drawing function, or its sprite shows nothing.
std::shared_ptr<const ShapeMesh> Build(Icon icon) {
    auto mesh = std::make_shared<ShapeMesh>();
    Pen p{*mesh};
    p.Frame();
    switch (icon) {
    case Icon::Heart:
        Heart(p);
        break;
    case Icon::Skull:
        Skull(p);
        break;
    case Icon::Brain:
        Brain(p);
        break;
    case Icon::Bullet:
        Bullet(p);
        break;
    case Icon::Star:
        Star(p, true);
        break;
    case Icon::StarEmpty:
        Star(p, false);
        break;
    case Icon::ArrowLeft:
        Arrow(p, true);
        break;
    case Icon::ArrowRight:
        Arrow(p, false);
        break;
    case Icon::Crosshair:
        Crosshair(p);
        break;
    case Icon::Crate:
        Crate(p);
        break;
    case Icon::AcidCloud:
        AcidCloud(p);
        break;
    case Icon::Bolt:
        Bolt(p);
        break;
    case Icon::Pause:
        PauseIcon(p);
        break;
    case Icon::Play:
        PlayIcon(p);
        break;
    case Icon::Home:
        HomeIcon(p);
        break;
    case Icon::Speaker:
        SpeakerIcon(p);
        break;
    case Icon::Note:
        NoteIcon(p);
        break;
    case Icon::Diamond:
        DiamondIcon(p);
        break;
    case Icon::Video:
        VideoIcon(p);
        break;
    case Icon::Share:
        ShareIcon(p);
        break;
    case Icon::BossSkull:
        BossSkull(p);
        break;
    // Count is the number of icons and not an icon, so it draws nothing.
    case Icon::Count:
        break;
    }
    // The scratch lists are emptied because the finished mesh is kept and gets no more shapes.
    mesh->scratchIndices = {};
    mesh->scratchPoints = {};
    return mesh;
}

} // namespace

// Returns the icon's sprite, building it on first use. The table is static, so the reference stays
// valid while the program runs and callers need not copy it. icon must be below Count, which would
// index one past the end. The slot is filled without a lock, so calls belong on one thread.
const engine::Sprite& IconSprite(Icon icon) {
    static std::array<engine::Sprite, static_cast<size_t>(Icon::Count)> sprites;
    engine::Sprite& s = sprites[static_cast<size_t>(icon)];
    if (!s.mesh)
        s = engine::Sprite::FromMesh(Build(icon));
    return s;
}

} // namespace game::hud
