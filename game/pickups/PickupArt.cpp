/*
 * Draws the pickups' pictures as vector meshes and registers the templates that build the cases.
 * The Make functions paint back to front with a Pen into one mesh; weapon and character cases draw
 * a crate first, then shrink the Pen's placement and add an icon or face chosen by index.
 * AllMeshes runs them all on its first call and keeps the results, which the mesh getters share
 * out. BuildCase assembles what the five kinds have in common, and the builders in
 * RegisterPickupTemplates then set the fields of their own kind.
 */
#include "game/pickups/PickupArt.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/pickups/BrainCase.h"
#include "game/pickups/CharacterCase.h"
#include "game/pickups/DiamondCase.h"
#include "game/pickups/HealthCase.h"
#include "game/pickups/WeaponCase.h"
#include "game/sound/ClipLibrary.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace game {

using engine::Affine2;
using engine::Color;
using engine::Paint;
using engine::ShapeMesh;
using engine::Vector2;

namespace {

// Default outline colour of the Pen's shapes, also used for solid dark parts such as pupils, so
// the pictures share one line colour.
constexpr Color Ink = Color::FromRGB(0x1b1424);

// Draws into one mesh through a placement (for icons drawn in their own unit box).
struct Pen {
    // Shared so that a Make function can return the mesh and let the Pen go; the pointer it
    // returns keeps the mesh alive.
    std::shared_ptr<ShapeMesh> mesh = std::make_shared<ShapeMesh>();
    // Applied to a shape as it is added. Changing it moves or scales only what is drawn
    // afterwards, which lets a crate stay full size under a shrunken icon.
    Affine2 xf{};
    // Outline points of the current ellipse or box, kept as a member so its memory is reused
    // between shapes.
    std::vector<Vector2> scratch;

    // Fills first and strokes after, so the outline lies over the edge of the fill. An outline of
    // 0 means none. Later calls cover earlier ones, so the order of calls is the order of layers.
    void Poly(std::initializer_list<Vector2> pts, const Paint& fill, float outline = 0,
              Color ink = Ink) {
        std::vector<Vector2> p(pts);
        engine::Shapes::FillPolygon(*mesh, p, fill, xf);
        if (outline > 0)
            engine::Shapes::StrokePolyline(*mesh, p, outline, true, Paint::Solid(ink), xf);
    }
    void Ellipse(Vector2 c, Vector2 r, const Paint& fill, float outline = 0, Color ink = Ink) {
        // The same count, 32, goes to the fill and to the outline points below, so both follow the
        // same edge; change them together.
        engine::Shapes::FillEllipse(*mesh, c, r, fill, 32, xf);
        if (outline > 0) {
            // The buffer still holds the points of the last outlined shape, which must not run
            // into this one.
            scratch.clear();
            engine::Shapes::EllipsePoints(scratch, c, r, 32);
            engine::Shapes::StrokePolyline(*mesh, scratch, outline, true, Paint::Solid(ink), xf);
        }
    }
    void Box(Vector2 c, Vector2 size, float radius, const Paint& fill, float outline = 0,
             Color ink = Ink) {
        // As with the ellipse, the corner value 5 must match the one given to RoundedBoxPoints, or
        // the outline would leave the fill's rounded corners.
        engine::Shapes::FillRoundedBox(*mesh, c, size, radius, fill, 5, xf);
        if (outline > 0) {
            scratch.clear();
            engine::Shapes::RoundedBoxPoints(scratch, c, size, radius, 5);
            engine::Shapes::StrokePolyline(*mesh, scratch, outline, true, Paint::Solid(ink), xf);
        }
    }
    void Line(std::initializer_list<Vector2> pts, float width, Color c, bool closed = false) {
        std::vector<Vector2> p(pts);
        engine::Shapes::StrokePolyline(*mesh, p, width, closed, Paint::Solid(c), xf);
    }
};

// Gradient from a at height top to b at height bottom, in the coordinates of the drawing and not
// relative to the shape. A box 0.6 tall centred on 0 therefore takes 0.3 and -0.3.
Paint Vertical(float top, float bottom, Color a, Color b) {
    return Paint::Linear({0, top}, {0, bottom}, a, b);
}

// ------------------------------------------------------------------ brain and diamond

std::shared_ptr<const ShapeMesh> MakeBrain() {
    Pen p;
    const Color pink = Color::FromRGB(0xf59ab9), deep = Color::FromRGB(0xd4618c),
                fold = Color::FromRGB(0xa83a66);
    struct Lobe {
        Vector2 c, r;
    };
    // Centre and radii of overlapping ellipses that together make the silhouette. They reach from
    // y = 0.95 (0.5 + 0.45) down to -0.88 (-0.62 - 0.26), and 1.3 to either side.
    const Lobe lobes[] = {{{0, 0.05f}, {1.2f, 0.78f}},     {{-0.68f, 0.18f}, {0.62f, 0.58f}},
                          {{0.68f, 0.22f}, {0.62f, 0.6f}}, {{-0.15f, 0.5f}, {0.75f, 0.45f}},
                          {{0.4f, 0.52f}, {0.6f, 0.42f}},  {{0.45f, -0.62f}, {0.32f, 0.26f}}};
    // Ink first, one size up: the lobes' common outline.
    for (const Lobe& l : lobes)
        p.Ellipse(l.c, {l.r.x + 0.1f, l.r.y + 0.1f}, Paint::Solid(Ink));
    // A second pass, after all the ink: drawn lobe by lobe, the ink of one would cut across its
    // neighbour. The gradient's heights are the same for all lobes and just enclose them, so the
    // shading runs unbroken over the whole shape.
    for (const Lobe& l : lobes)
        p.Ellipse(l.c, l.r, Vertical(1.0f, -0.9f, pink, deep));
    p.Ellipse({0.45f, -0.62f}, {0.26f, 0.2f}, Paint::Solid(Color::FromRGB(0xc9557e)));
    // The fissure and the folds.
    p.Line({{-0.05f, 0.92f}, {0.05f, 0.55f}, {-0.04f, 0.2f}, {0.06f, -0.15f}, {0.0f, -0.45f}},
           0.11f, fold);
    p.Line({{-0.95f, 0.35f}, {-0.7f, 0.48f}, {-0.48f, 0.3f}, {-0.3f, 0.45f}}, 0.08f, fold);
    p.Line({{-1.0f, -0.05f}, {-0.72f, 0.05f}, {-0.55f, -0.12f}, {-0.3f, -0.02f}}, 0.08f, fold);
    p.Line({{-0.7f, -0.42f}, {-0.45f, -0.3f}, {-0.2f, -0.45f}}, 0.08f, fold);
    p.Line({{0.3f, 0.45f}, {0.5f, 0.6f}, {0.72f, 0.42f}, {0.95f, 0.55f}}, 0.08f, fold);
    p.Line({{0.28f, 0.05f}, {0.55f, 0.18f}, {0.75f, 0.0f}, {1.02f, 0.1f}}, 0.08f, fold);
    p.Line({{0.3f, -0.35f}, {0.6f, -0.22f}, {0.85f, -0.35f}}, 0.08f, fold);
    // Shine.
    p.Ellipse({-0.55f, 0.62f}, {0.26f, 0.12f}, Paint::Solid(Color(1, 0.92f, 0.96f, 0.75f)));
    p.Ellipse({-0.25f, 0.78f}, {0.09f, 0.06f}, Paint::Solid(Color(1, 1, 1, 0.8f)));
    return p.mesh;
}

std::shared_ptr<const ShapeMesh> MakeDiamond() {
    Pen p;
    // The corners shared by the facets: TL and TR on the top edge, L, ML, MR and R along the
    // widest line at y = 0.14, and B at the bottom tip.
    const Vector2 L{-0.5f, 0.14f}, TL{-0.3f, 0.42f}, TR{0.3f, 0.42f}, R{0.5f, 0.14f}, B{0, -0.46f},
        ML{-0.17f, 0.14f}, MR{0.17f, 0.14f};
    // The silhouette scaled by 1.1 about the origin, left showing as a rim around the facets. The
    // rim grows with distance from the origin: L moves out from -0.5 to -0.55 in x, B from -0.46
    // to -0.506 in y.
    p.Poly({L * 1.1f + Vector2{0, 0.0f}, TL * 1.1f, TR * 1.1f, R * 1.1f, B * 1.1f},
           Paint::Solid(Ink));
    // Six flat facets, three above the widest line and three below. They reuse the same corner
    // points, so no gap opens between neighbours; move a corner in the list above and not in a
    // single facet.
    p.Poly({TL, TR, MR, ML}, Paint::Solid(Color::FromRGB(0xc9f8ff)));
    p.Poly({L, TL, ML}, Paint::Solid(Color::FromRGB(0x86e6f7)));
    p.Poly({MR, TR, R}, Paint::Solid(Color::FromRGB(0x4dc5e8)));
    p.Poly({L, ML, B}, Paint::Solid(Color::FromRGB(0x3ab0dd)));
    p.Poly({ML, MR, B}, Paint::Solid(Color::FromRGB(0x74dcf4)));
    p.Poly({MR, R, B}, Paint::Solid(Color::FromRGB(0x1f87c0)));
    const Color edge = Color::FromRGB(0x135c80);
    p.Line({L, R}, 0.025f, edge);
    p.Line({ML, B, MR}, 0.02f, edge);
    p.Line({TL, ML}, 0.02f, edge);
    p.Line({TR, MR}, 0.02f, edge);
    // Sparkle.
    const Vector2 s{0.2f, 0.3f};
    // A four-pointed star around s: the tips lie 0.16 out along the axes and the notches between
    // them at 0.035 on both axes.
    p.Poly({s + Vector2{0, 0.16f}, s + Vector2{0.035f, 0.035f}, s + Vector2{0.16f, 0},
            s + Vector2{0.035f, -0.035f}, s + Vector2{0, -0.16f}, s + Vector2{-0.035f, -0.035f},
            s + Vector2{-0.16f, 0}, s + Vector2{-0.035f, 0.035f}},
           Paint::Solid(Color(1, 1, 1, 0.95f)));
    return p.mesh;
}

// ------------------------------------------------------------------ cases

std::shared_ptr<const ShapeMesh> MakeHealth() {
    Pen p;
    // Handle.
    p.Line({{-0.16f, 0.3f}, {-0.14f, 0.4f}, {0.14f, 0.4f}, {0.16f, 0.3f}}, 0.07f, Ink);
    // The same path at half the width, over the ink: (0.07 - 0.035) / 2 leaves a dark rim of about
    // 0.018 on either side.
    p.Line({{-0.16f, 0.3f}, {-0.14f, 0.4f}, {0.14f, 0.4f}, {0.16f, 0.3f}}, 0.035f,
           Color::FromRGB(0x9aa3b5));
    // Drawn after the handle, whose ends stop at y = 0.3, exactly the top edge of this box, so the
    // body's outline hides the joints.
    p.Box({0, 0}, {0.82f, 0.6f}, 0.1f,
          Vertical(0.3f, -0.3f, Color::FromRGB(0xffffff), Color::FromRGB(0xcfd6e4)), 0.045f);
    p.Box({0, -0.22f}, {0.78f, 0.12f}, 0.05f, Paint::Solid(Color::FromRGB(0xb9c2d4)));
    // Latches.
    p.Box({-0.33f, 0.1f}, {0.08f, 0.14f}, 0.02f, Paint::Solid(Color::FromRGB(0x8c95a8)), 0.02f);
    p.Box({0.33f, 0.1f}, {0.08f, 0.14f}, 0.02f, Paint::Solid(Color::FromRGB(0x8c95a8)), 0.02f);
    // The red cross.
    const Paint red = Vertical(0.18f, -0.18f, Color::FromRGB(0xff5a5f), Color::FromRGB(0xd4202c));
    // Both ink bars come before both red ones; finishing one bar at a time would leave a dark line
    // across the middle of the cross. The red bars are 0.04 smaller each way, which leaves a rim
    // of 0.02.
    p.Box({0, 0.02f}, {0.38f, 0.13f}, 0.025f, Paint::Solid(Ink));
    p.Box({0, 0.02f}, {0.13f, 0.38f}, 0.025f, Paint::Solid(Ink));
    p.Box({0, 0.02f}, {0.34f, 0.09f}, 0.015f, red);
    p.Box({0, 0.02f}, {0.09f, 0.34f}, 0.015f, red);
    // Shine.
    p.Box({-0.18f, 0.22f}, {0.3f, 0.05f}, 0.025f, Paint::Solid(Color(1, 1, 1, 0.8f)));
    return p.mesh;
}

// A weapon drawn in a box about 1 wide and 0.6 tall, centred.
void WeaponIcon(Pen& p, int weapon) {
    const Color metal = Color::FromRGB(0x2d313b), light = Color::FromRGB(0x6d7584),
                wood = Color::FromRGB(0x8a5a2b);
    const float o = 0.03f;
    // The index is taken as the enum's value. A number without a case of its own ends in default
    // and gets the star, so an icon is drawn for whatever value comes in.
    switch (static_cast<WeaponTypes>(weapon)) {
    case WeaponTypes::Shotgun:
        p.Poly({{-0.48f, 0.0f}, {-0.2f, 0.05f}, {-0.15f, -0.02f}, {-0.45f, -0.14f}},
               Paint::Solid(wood), o);
        p.Box({0.12f, 0.07f}, {0.72f, 0.07f}, 0.02f, Paint::Solid(metal), o);
        p.Box({0.12f, 0.0f}, {0.62f, 0.05f}, 0.02f, Paint::Solid(light), o);
        p.Box({0.15f, -0.05f}, {0.22f, 0.07f}, 0.03f, Paint::Solid(wood), o);
        p.Box({-0.18f, 0.02f}, {0.14f, 0.11f}, 0.02f, Paint::Solid(metal), o);
        break;
    case WeaponTypes::Pistol:
        p.Poly({{-0.12f, 0.02f}, {0.02f, 0.02f}, {-0.02f, -0.22f}, {-0.15f, -0.22f}},
               Paint::Solid(Color::FromRGB(0x3c2a20)), o);
        p.Box({0.02f, 0.08f}, {0.4f, 0.12f}, 0.02f, Paint::Solid(metal), o);
        p.Box({0.02f, 0.11f}, {0.36f, 0.03f}, 0.01f, Paint::Solid(light));
        p.Line({{0.0f, 0.02f}, {0.03f, -0.06f}, {0.1f, -0.06f}, {0.1f, 0.02f}}, 0.03f, metal);
        break;
    case WeaponTypes::DoublePistol:
        // The same pistol twice. The left one is raised by 0.06 and drawn first, the right one is
        // lowered by 0.06 and overlaps it.
        for (float dx : {-0.16f, 0.14f}) {
            const float dy = dx < 0 ? 0.06f : -0.06f;
            p.Poly({{dx - 0.1f, dy},
                    {dx + 0.02f, dy},
                    {dx - 0.02f, dy - 0.2f},
                    {dx - 0.13f, dy - 0.2f}},
                   Paint::Solid(Color::FromRGB(0x3c2a20)), o);
            p.Box({dx + 0.04f, dy + 0.06f}, {0.34f, 0.1f}, 0.02f, Paint::Solid(metal), o);
            p.Box({dx + 0.04f, dy + 0.085f}, {0.3f, 0.025f}, 0.01f,
                  Paint::Solid(Color::FromRGB(0xd9b24a)));
        }
        break;
    case WeaponTypes::Uzi:
        p.Box({0.02f, -0.14f}, {0.08f, 0.26f}, 0.02f, Paint::Solid(metal), o);
        p.Box({-0.16f, -0.08f}, {0.08f, 0.16f}, 0.02f, Paint::Solid(metal), o);
        p.Box({0, 0.06f}, {0.46f, 0.16f}, 0.03f, Paint::Solid(metal), o);
        p.Box({0.28f, 0.07f}, {0.1f, 0.05f}, 0.01f, Paint::Solid(light), o);
        p.Box({-0.02f, 0.1f}, {0.38f, 0.03f}, 0.01f, Paint::Solid(light));
        break;
    case WeaponTypes::Water:
        p.Box({0.0f, 0.06f}, {0.5f, 0.18f}, 0.09f, Paint::Solid(Color::FromRGB(0xff8c1a)), o);
        p.Ellipse({0.0f, 0.2f}, {0.1f, 0.08f}, Paint::Solid(Color::FromRGB(0x3fa9f5)), o);
        p.Box({0.3f, 0.06f}, {0.12f, 0.05f}, 0.02f, Paint::Solid(Color::FromRGB(0x3fa9f5)), o);
        p.Box({-0.12f, -0.12f}, {0.1f, 0.22f}, 0.04f, Paint::Solid(Color::FromRGB(0xff8c1a)), o);
        break;
    case WeaponTypes::Desintegrator:
        p.Box({-0.12f, -0.12f}, {0.1f, 0.22f}, 0.03f, Paint::Solid(metal), o);
        p.Ellipse({-0.1f, 0.06f}, {0.2f, 0.12f}, Paint::Solid(Color::FromRGB(0x33c4c9)), o);
        p.Box({0.18f, 0.06f}, {0.32f, 0.06f}, 0.02f, Paint::Solid(light), o);
        for (float x : {0.12f, 0.22f, 0.32f})
            p.Ellipse({x, 0.06f}, {0.025f, 0.07f}, Paint::Solid(Color::FromRGB(0x9bf6f8)), 0.02f);
        p.Ellipse({-0.14f, 0.1f}, {0.06f, 0.035f}, Paint::Solid(Color(1, 1, 1, 0.7f)));
        break;
    case WeaponTypes::Spray:
        p.Box({0, -0.04f}, {0.2f, 0.4f}, 0.05f,
              Vertical(0.16f, -0.24f, Color::FromRGB(0x9be15d), Color::FromRGB(0x3fa34d)), o);
        p.Box({0, 0.2f}, {0.1f, 0.08f}, 0.02f, Paint::Solid(light), o);
        p.Line({{0.06f, 0.22f}, {0.2f, 0.26f}}, 0.03f, metal);
        break;
    case WeaponTypes::Rifle:
        p.Poly({{-0.48f, 0.02f}, {-0.22f, 0.06f}, {-0.22f, -0.04f}, {-0.46f, -0.14f}},
               Paint::Solid(wood), o);
        p.Box({0.0f, 0.05f}, {0.46f, 0.1f}, 0.02f, Paint::Solid(metal), o);
        p.Box({0.34f, 0.07f}, {0.26f, 0.04f}, 0.01f, Paint::Solid(metal), o);
        p.Poly({{0.0f, 0.0f}, {0.1f, 0.0f}, {0.16f, -0.22f}, {0.06f, -0.24f}}, Paint::Solid(metal),
               o);
        p.Box({0.22f, 0.02f}, {0.16f, 0.06f}, 0.02f, Paint::Solid(wood), o);
        break;
    case WeaponTypes::Sniper:
        p.Poly({{-0.5f, 0.0f}, {-0.26f, 0.04f}, {-0.26f, -0.04f}, {-0.48f, -0.12f}},
               Paint::Solid(Color::FromRGB(0x4a5a3a)), o);
        p.Box({0.06f, 0.02f}, {0.66f, 0.06f}, 0.02f, Paint::Solid(metal), o);
        p.Box({-0.04f, 0.13f}, {0.26f, 0.08f}, 0.04f, Paint::Solid(Color::FromRGB(0x1c1f26)), o);
        p.Ellipse({0.09f, 0.13f}, {0.02f, 0.04f}, Paint::Solid(Color::FromRGB(0x5fd3ff)));
        p.Line({{-0.1f, -0.01f}, {-0.16f, -0.18f}}, 0.035f, metal);
        p.Line({{0.3f, -0.01f}, {0.36f, -0.18f}}, 0.025f, metal);
        break;
    case WeaponTypes::RocketLauncher:
        p.Box({0, 0.06f}, {0.7f, 0.16f}, 0.04f,
              Vertical(0.14f, -0.02f, Color::FromRGB(0x6b8e3e), Color::FromRGB(0x3e5a22)), o);
        p.Poly({{0.35f, 0.02f}, {0.46f, 0.06f}, {0.35f, 0.1f}},
               Paint::Solid(Color::FromRGB(0xec4a3f)), o);
        p.Box({-0.05f, -0.08f}, {0.07f, 0.16f}, 0.02f, Paint::Solid(metal), o);
        p.Box({0.12f, -0.06f}, {0.07f, 0.12f}, 0.02f, Paint::Solid(metal), o);
        p.Box({-0.2f, 0.16f}, {0.12f, 0.06f}, 0.02f, Paint::Solid(metal), o);
        break;
    case WeaponTypes::Grenade:
        p.Ellipse({0, -0.04f}, {0.16f, 0.2f},
                  Vertical(0.16f, -0.24f, Color::FromRGB(0x7fae4a), Color::FromRGB(0x3f6322)), o);
        p.Line({{-0.14f, -0.04f}, {0.14f, -0.04f}}, 0.02f, Color::FromRGB(0x2e4a18));
        p.Line({{0, 0.14f}, {0, -0.22f}}, 0.02f, Color::FromRGB(0x2e4a18));
        p.Box({0, 0.19f}, {0.12f, 0.07f}, 0.02f, Paint::Solid(light), o);
        // The fill is fully transparent, so only the outline shows and the ellipse becomes a ring.
        p.Ellipse({0.12f, 0.24f}, {0.05f, 0.05f}, Paint::Solid(Color(0, 0, 0, 0)), 0.025f,
                  Color::FromRGB(0xd9b24a));
        break;
    case WeaponTypes::SpecialWeapon:
    default: {
        const Paint gold =
            Vertical(0.2f, -0.2f, Color::FromRGB(0xffe27a), Color::FromRGB(0xf0a020));
        // Ten corners, 36 degrees apart, starting straight up and alternating between radius 0.24
        // for tips and 0.1 for notches. Corner 0 is (0, 0.24); corner 1, at 126 degrees, is about
        // (-0.06, 0.08).
        std::array<Vector2, 10> star{};
        for (size_t i = 0; i < star.size(); ++i) {
            const float a = engine::PI / 2 + static_cast<float>(i) * engine::PI / 5;
            const float r = i % 2 == 0 ? 0.24f : 0.1f;
            star[i] = {std::cos(a) * r, std::sin(a) * r};
        }
        // Poly takes only a braced list, so the computed corners go to the shape functions
        // directly. The placement must then be passed by hand, or the star would ignore the icon's
        // scale.
        engine::Shapes::FillPolygon(*p.mesh, star, gold, p.xf);
        engine::Shapes::StrokePolyline(*p.mesh, star, o, true, Paint::Solid(Ink), p.xf);
        break;
    }
    }
}

// A crate centred on the origin, whose details are placed from its size. Whatever belongs on its
// front has to be drawn after it.
void Crate(Pen& p, Vector2 size, Color top, Color bottom, Color plank) {
    const float w = size.x, h = size.y;
    p.Box({0, 0}, size, 0.06f, Vertical(h / 2, -h / 2, top, bottom), 0.045f);
    // Two plank lines, a fifth of the height above and below the middle, stopping 0.04 short of
    // the sides. At a height of 0.72 they lie at y = 0.144 and -0.144.
    for (float y : {-h * 0.2f, h * 0.2f})
        p.Line({{-w / 2 + 0.04f, y}, {w / 2 - 0.04f, y}}, 0.02f, plank);
    // Metal corners.
    const Color steel = Color::FromRGB(0xd8dbe2);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            // Corner plates are centred 0.06 in from both edges. On a crate 1.1 wide the centre is
            // at x = 0.49 and the plate, 0.1 across, ends at 0.54, just inside the edge at 0.55.
            const Vector2 c{sx * (w / 2 - 0.06f), sy * (h / 2 - 0.06f)};
            p.Box(c, {0.1f, 0.1f}, 0.02f, Paint::Solid(steel), 0.02f);
            p.Ellipse(c, {0.015f, 0.015f}, Paint::Solid(Color::FromRGB(0x6d7584)));
        }
}

std::shared_ptr<const ShapeMesh> MakeWeaponCase(int weapon) {
    Pen p;
    Crate(p, {1.1f, 0.72f}, Color::FromRGB(0x7e9a45), Color::FromRGB(0x4f6a2a),
          Color::FromRGB(0x3a4f1c));
    // The pale panel hides the middle of the plank lines, so they show only to its left and right,
    // and gives the icon a plain background.
    p.Box({0, 0.0f}, {0.74f, 0.46f}, 0.06f,
          Vertical(0.23f, -0.23f, Color::FromRGB(0xfff4d6), Color::FromRGB(0xe6d3a3)), 0.03f);
    // Set only now, so that crate and panel keep their full size. An icon about 1 by 0.6 shrinks
    // to about 0.68 by 0.41, which fits the 0.74 by 0.46 panel.
    p.xf = Affine2::TRS({0, 0.0f}, 0, {0.68f, 0.68f});
    WeaponIcon(p, weapon);
    return p.mesh;
}

void Face(Pen& p, int character) {
    const float o = 0.03f;
    // Shared by the faces with ordinary eyes. Call it after the head and whatever else must lie
    // beneath, since later shapes cover earlier ones. Both pupils sit 0.01 to the right of and
    // below their whites, so the eyes look the same way.
    auto eyes = [&](Color white, Color pupil, float y) {
        p.Ellipse({-0.09f, y}, {0.06f, 0.07f}, Paint::Solid(white), 0.02f);
        p.Ellipse({0.09f, y}, {0.06f, 0.07f}, Paint::Solid(white), 0.02f);
        p.Ellipse({-0.08f, y - 0.01f}, {0.025f, 0.03f}, Paint::Solid(pupil));
        p.Ellipse({0.1f, y - 0.01f}, {0.025f, 0.03f}, Paint::Solid(pupil));
    };
    // Like the weapon icons, a number without a case of its own falls to default, here the normal
    // face.
    switch (static_cast<CharacterType>(character)) {
    case CharacterType::Zombie:
        p.Ellipse({0, 0}, {0.24f, 0.27f}, Paint::Solid(Color::FromRGB(0x8fc25a)), o);
        p.Ellipse({0.02f, 0.22f}, {0.14f, 0.07f}, Paint::Solid(Color::FromRGB(0xf59ab9)), 0.02f);
        eyes(Color::FromRGB(0xfdfbe8), Ink, 0.04f);
        p.Line({{-0.1f, -0.13f}, {0.0f, -0.1f}, {0.1f, -0.14f}}, 0.03f, Ink);
        break;
    case CharacterType::Mummy:
        p.Ellipse({0, 0}, {0.24f, 0.27f}, Paint::Solid(Color::FromRGB(0xeee3c4)), o);
        for (float y : {0.15f, -0.05f, -0.17f})
            p.Line({{-0.22f, y}, {0.22f, y + 0.05f}}, 0.025f, Color::FromRGB(0xb9a982));
        p.Box({0, 0.05f}, {0.34f, 0.09f}, 0.04f, Paint::Solid(Color::FromRGB(0x2a1f2e)));
        p.Ellipse({-0.08f, 0.05f}, {0.03f, 0.03f}, Paint::Solid(Color::FromRGB(0xffd43b)));
        p.Ellipse({0.08f, 0.05f}, {0.03f, 0.03f}, Paint::Solid(Color::FromRGB(0xffd43b)));
        break;
    case CharacterType::Vampire:
        p.Ellipse({0, 0}, {0.23f, 0.27f}, Paint::Solid(Color::FromRGB(0xe8e4f0)), o);
        // The hairline dips to y = 0.1 in the middle. The eyes drawn next reach up to 0.07, so
        // they stay clear of it.
        p.Poly({{-0.25f, 0.08f},
                {-0.2f, 0.27f},
                {0, 0.3f},
                {0.2f, 0.27f},
                {0.25f, 0.08f},
                {0.12f, 0.17f},
                {0, 0.1f},
                {-0.12f, 0.17f}},
               Paint::Solid(Color::FromRGB(0x15121c)), 0.02f);
        eyes(Color::FromRGB(0xffffff), Color::FromRGB(0xc0262d), 0.0f);
        p.Poly({{-0.06f, -0.14f}, {-0.03f, -0.22f}, {0.0f, -0.14f}}, Paint::Solid(Color::white()),
               0.015f);
        p.Poly({{0.02f, -0.14f}, {0.05f, -0.22f}, {0.08f, -0.14f}}, Paint::Solid(Color::white()),
               0.015f);
        break;
    case CharacterType::Werewolve:
        // The ears go in before the head, which then covers their inner corners and makes them
        // grow out from behind it.
        p.Poly({{-0.22f, 0.12f}, {-0.2f, 0.34f}, {-0.08f, 0.2f}},
               Paint::Solid(Color::FromRGB(0x6a4a2e)), o);
        p.Poly({{0.22f, 0.12f}, {0.2f, 0.34f}, {0.08f, 0.2f}},
               Paint::Solid(Color::FromRGB(0x6a4a2e)), o);
        p.Ellipse({0, 0}, {0.25f, 0.25f}, Paint::Solid(Color::FromRGB(0x8a6440)), o);
        p.Ellipse({0, -0.1f}, {0.13f, 0.1f}, Paint::Solid(Color::FromRGB(0xcfae86)), 0.02f);
        p.Ellipse({0, -0.05f}, {0.05f, 0.035f}, Paint::Solid(Ink));
        eyes(Color::FromRGB(0xffe066), Ink, 0.07f);
        break;
    case CharacterType::Skeleton:
        p.Ellipse({0, 0.04f}, {0.23f, 0.23f}, Paint::Solid(Color::FromRGB(0xf4f1e6)), o);
        // The jaw overlaps the skull, whose lower edge is at y = -0.19, and being drawn later it
        // covers that edge. The teeth below run from -0.13 to -0.22, inside the jaw's span of
        // -0.11 to -0.23.
        p.Box({0, -0.17f}, {0.2f, 0.12f}, 0.03f, Paint::Solid(Color::FromRGB(0xf4f1e6)), o);
        p.Ellipse({-0.09f, 0.04f}, {0.065f, 0.075f}, Paint::Solid(Ink));
        p.Ellipse({0.09f, 0.04f}, {0.065f, 0.075f}, Paint::Solid(Ink));
        p.Poly({{-0.02f, -0.06f}, {0.02f, -0.06f}, {0, -0.02f}}, Paint::Solid(Ink));
        for (float x : {-0.05f, 0.0f, 0.05f})
            p.Line({{x, -0.13f}, {x, -0.22f}}, 0.015f, Ink);
        break;
    case CharacterType::Frankenstein:
        p.Box({0, 0}, {0.42f, 0.5f}, 0.06f, Paint::Solid(Color::FromRGB(0x7fb07a)), o);
        p.Box({0, 0.2f}, {0.44f, 0.12f}, 0.03f, Paint::Solid(Color::FromRGB(0x1f2a22)), 0.02f);
        // The bolts begin at 0.22 from the centre, just beyond the head's side at 0.21, so they
        // stick out without covering the face.
        p.Box({-0.26f, -0.08f}, {0.08f, 0.06f}, 0.02f, Paint::Solid(Color::FromRGB(0xb0b6c2)),
              0.02f);
        p.Box({0.26f, -0.08f}, {0.08f, 0.06f}, 0.02f, Paint::Solid(Color::FromRGB(0xb0b6c2)),
              0.02f);
        eyes(Color::FromRGB(0xfdfbe8), Ink, 0.04f);
        p.Line({{-0.1f, -0.14f}, {0.1f, -0.14f}}, 0.03f, Ink);
        p.Line({{-0.06f, 0.13f}, {0.06f, 0.13f}}, 0.015f, Ink);
        break;
    case CharacterType::Normal:
    default:
        p.Ellipse({0, 0}, {0.23f, 0.27f}, Paint::Solid(Color::FromRGB(0xf2c29b)), o);
        p.Poly({{-0.24f, 0.05f},
                {-0.2f, 0.26f},
                {0.05f, 0.32f},
                {0.24f, 0.2f},
                {0.22f, 0.1f},
                {0.0f, 0.18f}},
               Paint::Solid(Color::FromRGB(0x5a3a22)), 0.02f);
        eyes(Color::FromRGB(0xffffff), Ink, 0.0f);
        p.Line({{-0.08f, -0.14f}, {0.0f, -0.17f}, {0.08f, -0.14f}}, 0.025f,
               Color::FromRGB(0x7a2020));
        break;
    }
}

std::shared_ptr<const ShapeMesh> MakeCharacterCase(int character) {
    Pen p;
    Crate(p, {0.95f, 0.8f}, Color::FromRGB(0xa15bf0), Color::FromRGB(0x5f2fa8),
          Color::FromRGB(0x47207f));
    p.Ellipse({0, 0}, {0.3f, 0.3f}, Paint::Solid(Color::FromRGB(0xfff4d6)), 0.03f);
    // Scales the face for the disc of radius 0.3. A head 0.27 high above the centre comes to about
    // 0.26 and stays inside, while the werewolf's ear tips, at 0.34, come to about 0.32 and poke
    // out over the rim.
    p.xf = Affine2::TRS({0, 0}, 0, {0.95f, 0.95f});
    Face(p, character);
    return p.mesh;
}

// ------------------------------------------------------------------ templates

int Layer(engine::Engine& e, std::string_view name) {
    // Without a physics module, or when the lookup gives a negative number, the object goes on
    // layer 0 and never gets a negative layer.
    auto* physics = engine::PhysicsModule::Of(e);
    return physics ? std::max(0, physics->NameToLayer(name)) : 0;
}

// Root with its body, its trigger (the case's kind tag, layer "Pickups"), its sprite and the
// child "Solid" that lands it on the floor.
template <class Case>
Case* BuildCase(engine::Engine& e, const char* name, Tags tag, Vector2 box,
                std::shared_ptr<const ShapeMesh> mesh, const PickupsSettings& s) {
    engine::GameObject* root = e.CreateObject(name);
    // Switched off before components are added, so the object is inactive for the whole of its
    // assembly.
    root->SetActive(false);
    root->SetTag(std::string(TagName(tag)));
    root->SetLayer(Layer(e, "Pickups"));
    auto* rb = root->AddComponent<engine::Rigidbody2D>();
    // Keeps the case upright when it hits the floor, so its box and picture don't tip over.
    rb->SetFixedRotation(true);
    // A landed case lies still for seconds while it waits to be collected; without this its body
    // could be put to sleep at rest.
    rb->SetSleepingAllowed(false);
    // The trigger that the player meets. It has the same size and centre as the solid box below,
    // so the area of touch is the area that rests on the floor.
    root->AddComponent<engine::BoxCollider2D>(box, Vector2{}, true);
    auto* sprite = root->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::FromMesh(std::move(mesh));
    sprite->sortingLayer = engine::SortingLayer::Pickups;
    // The solid box sits on a child because its layer differs from the root's, and an object has
    // one layer. The child gets no rigid body of its own.
    engine::GameObject* solid = e.CreateObject("Solid", root->transform());
    solid->SetLayer(Layer(e, "DeadBody"));
    auto* floorBox = solid->AddComponent<engine::BoxCollider2D>(box, Vector2{}, false);
    // With a little bounce a case may touch the floor more than once, which is why Pickup starts
    // the countdown only while falling is still set.
    floorBox->SetBounciness(0.15f);
    floorBox->SetFriction(0.8f);
    auto* c = root->AddComponent<Case>();
    // Set here, so Pickup::Awake finds it filled and doesn't search the children for a renderer.
    c->sprite = sprite;
    c->landedLifetime = s.landedLifetime;
    // The thud of a case on the street (brains and diamonds land without one).
    ClipLibrary& clips = ClipLibrary::Shared();
    // If the clips aren't loaded yet or lack this sound, landingClip stays empty and
    // PlayLandingSound does nothing. The clip is given to all kinds; PlaysLandingSound decides
    // whether a kind uses it.
    if (clips.loaded() && clips.Has(s.landingSound))
        c->landingClip = clips.Get(s.landingSound);
    c->fadeTime = s.fadeTime;
    return c;
}

struct Meshes {
    std::shared_ptr<const ShapeMesh> brain, diamond, health;
    std::array<std::shared_ptr<const ShapeMesh>, WeaponCount> weapons;
    std::array<std::shared_ptr<const ShapeMesh>, CharacterCount> characters;
};

const Meshes& AllMeshes() {
    // Built once, on the first call, and shared from then on. That call pays for drawing all the
    // pictures, even if only one was asked for.
    static const Meshes m = [] {
        Meshes out;
        out.brain = MakeBrain();
        out.diamond = MakeDiamond();
        out.health = MakeHealth();
        // The array position is the number handed to the drawing code, so a weapon's mesh is found
        // under its enum value.
        for (int i = 0; i < WeaponCount; ++i)
            out.weapons[static_cast<size_t>(i)] = MakeWeaponCase(i);
        for (int i = 0; i < CharacterCount; ++i)
            out.characters[static_cast<size_t>(i)] = MakeCharacterCase(i);
        return out;
    }();
    return m;
}

} // namespace

std::shared_ptr<const ShapeMesh> BrainMesh() {
    return AllMeshes().brain;
}
std::shared_ptr<const ShapeMesh> DiamondMesh() {
    return AllMeshes().diamond;
}
std::shared_ptr<const ShapeMesh> HealthCaseMesh() {
    return AllMeshes().health;
}
std::shared_ptr<const ShapeMesh> WeaponCaseMesh(int weapon) {
    // Out-of-range numbers take the nearest valid picture instead of reading past the array: -1
    // gives entry 0, and WeaponCount gives the last one.
    return AllMeshes().weapons[static_cast<size_t>(std::clamp(weapon, 0, WeaponCount - 1))];
}
std::shared_ptr<const ShapeMesh> CharacterCaseMesh(int character) {
    // Clamped in the same way as the weapon index, so a number outside the range still yields a
    // mesh.
    return AllMeshes()
        .characters[static_cast<size_t>(std::clamp(character, 0, CharacterCount - 1))];
}

void RegisterPickupTemplates(engine::Engine& e, const PickupsSettings& settings) {
    // One copy, owned jointly by the builders below. They can run after this function has returned
    // and the caller's settings are gone, and later changes to the caller's object don't reach
    // them.
    auto sp = std::make_shared<const PickupsSettings>(settings);
    e.RegisterTemplate("HealthCase", [sp](engine::Engine& en) {
        const PickupsSettings& s = *sp;
        // The box matches the body drawn in MakeHealth, 0.82 by 0.6; the handle stands above it,
        // outside the collider.
        auto* c = BuildCase<HealthCase>(en, "HealthCase", Tags::HealthPickup, {0.82f, 0.6f},
                                        HealthCaseMesh(), s);
        // Both fields need the setting: health is the current value and resetHealth the one that
        // Reset puts back. With only the first set, a reused case would fall back to the default
        // of 20.
        c->health = s.healthPercent;
        c->resetHealth = s.healthPercent;
        return c->gameObject();
    });
    e.RegisterTemplate("WeaponCase", [sp](engine::Engine& en) {
        const PickupsSettings& s = *sp;
        // The box is the size of the crate in MakeWeaponCase. Picture 1 is only the starting
        // sprite; the loop below stores one for each weapon, by its index.
        auto* c = BuildCase<WeaponCase>(en, "WeaponCase", Tags::WeaponPickup, {1.1f, 0.72f},
                                        WeaponCaseMesh(1), s);
        for (int i = 0; i < WeaponCount; ++i)
            c->pickUpImgs[static_cast<size_t>(i)] = engine::Sprite::FromMesh(WeaponCaseMesh(i));
        return c->gameObject();
    });
    e.RegisterTemplate("BrainCase", [sp](engine::Engine& en) {
        const PickupsSettings& s = *sp;
        // The collider is slightly smaller than the drawing: 1.25 to either side, where the lobes
        // reach 1.3 and their ink 1.4.
        auto* c = BuildCase<BrainCase>(en, "BrainCase", Tags::Brain, {2.5f, 1.7f}, BrainMesh(), s);
        c->timeToReturn = s.brainTimeToReturn;
        return c->gameObject();
    });
    e.RegisterTemplate("DiamondCase", [sp](engine::Engine& en) {
        const PickupsSettings& s = *sp;
        // Here too the box is a little narrower than the picture, 0.95 against facets 1.0 wide, so
        // the side tips stick out of it.
        auto* c = BuildCase<DiamondCase>(en, "DiamondCase", Tags::DiamondPickUp, {0.95f, 0.85f},
                                         DiamondMesh(), s);
        c->timeToReturn = s.diamondTimeToReturn;
        c->diamond = s.diamondsPerCase;
        return c->gameObject();
    });
    e.RegisterTemplate("CharacterCase", [sp](engine::Engine& en) {
        const PickupsSettings& s = *sp;
        // The box equals the crate in MakeCharacterCase. As with weapons, the first picture is a
        // starting one and the full set follows, by character index.
        auto* c = BuildCase<CharacterCase>(en, "CharacterCase", Tags::CharacterPickup,
                                           {0.95f, 0.8f}, CharacterCaseMesh(1), s);
        for (int i = 0; i < CharacterCount; ++i)
            c->pickUpImgs[static_cast<size_t>(i)] = engine::Sprite::FromMesh(CharacterCaseMesh(i));
        return c->gameObject();
    });
}

} // namespace game
