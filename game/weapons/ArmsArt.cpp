/*
 * Builds the cartoon meshes and short flipbook animations of projectiles, impacts, muzzles,
 * casings and the beam from code, with no image files. Shapes are added to a ShapeMesh back to
 * front, so the order of the calls decides what covers what. The public getters look their result
 * up through Cached, which runs a builder on the first request for a key and then hands out the
 * same shared object under a lock; BeamMesh is the exception and builds anew. Animations gather
 * parallel lists of sprites and durations, and Frames closes them with a blank frame.
 * ConfigureTrail builds no mesh but fills in the settings of a particle system it is given.
 */
#include "game/weapons/ArmsArt.h"

#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace game::ArmsArt {

using engine::Color;
using engine::Paint;
using engine::ShapeMesh;
using engine::Vector2;
namespace Shapes = engine::Shapes;

namespace {

const Color kInk = Color::FromRGB(0x1d1a24);

// Alpha defaults to fully opaque; translucent layers pass their own value.
Color C(uint32_t rgb, float a = 1) {
    return Color::FromRGB(rgb, a);
}

// Outline then fill, the cartoon look.
void Blob(ShapeMesh& m, Vector2 c, Vector2 r, Paint fill, float line = 0.025f) {
    // The outline is a larger ink ellipse underneath, not a stroke, so it adds to the size: radius
    // 0.2 with the default line ends at 0.225. A line of 0 or less leaves the ink out.
    if (line > 0)
        Shapes::FillEllipse(m, c, {r.x + line, r.y + line}, Paint::Solid(kInk));
    Shapes::FillEllipse(m, c, r, fill);
}

// Fills first and strokes the ink over the edge, the reverse of Blob, because a polygon can't be
// outlined by simply enlarging radii. The points are joined back to the first one, so callers list
// each corner once.
void Poly(ShapeMesh& m, std::initializer_list<Vector2> pts, Paint fill, float line = 0.02f) {
    std::vector<Vector2> p(pts);
    if (line > 0) {
        // The stroke gets its own copy of the points, so it does not depend on what FillPolygon
        // does with p.
        std::vector<Vector2> closed = p;
        Shapes::FillPolygon(m, p, fill);
        Shapes::StrokePolyline(m, closed, line, true, Paint::Solid(kInk));
        return;
    }
    Shapes::FillPolygon(m, p, fill);
}

std::shared_ptr<ShapeMesh> Bubble() {
    auto m = std::make_shared<ShapeMesh>();
    Shapes::FillEllipse(*m, {0, 0}, {0.22f, 0.22f}, Paint::Solid(C(0x1b6fb8)));
    // The fill is slightly see-through, so the dark disc beneath tints it; the 0.02 of that disc
    // left uncovered forms the rim.
    Shapes::FillEllipse(
        *m, {0, 0}, {0.2f, 0.2f},
        Paint::Linear({0, 0.2f}, {0, -0.2f}, C(0xbfeaff, 0.85f), C(0x3aa0e8, 0.8f)));
    // A large highlight at the upper left and a faint small one opposite make the disc look round.
    // They come last because the body would cover them.
    Shapes::FillEllipse(*m, {-0.07f, 0.08f}, {0.06f, 0.04f}, Paint::Solid(C(0xffffff, 0.95f)));
    Shapes::FillEllipse(*m, {0.08f, -0.08f}, {0.025f, 0.02f}, Paint::Solid(C(0xffffff, 0.7f)));
    return m;
}

std::shared_ptr<ShapeMesh> Grenade() {
    // Drawn a size up on the grenade's small body, so that it reads in flight.
    auto m = std::make_shared<ShapeMesh>();
    // Scales positions and radii but not line widths or corner radii: the body is 0.11 * 1.4 =
    // 0.154 by 0.182, while its outline stays at 0.03. A new part needs k on its coordinates too,
    // or it drifts off the body.
    const float k = 1.4f;
    Blob(*m, {0, 0}, {0.11f * k, 0.13f * k},
         Paint::Linear({0, 0.13f * k}, {0, -0.13f * k}, C(0x7bb04a), C(0x3d6420)), 0.03f);
    const Paint groove = Paint::Solid(C(0x2b4a14));
    // The grooves end at 0.1k and 0.12k, just short of the body's radii of 0.11k and 0.13k, so
    // they do not cross the outline.
    const Vector2 h[] = {{-0.1f * k, 0.0f}, {0.1f * k, 0.0f}};
    const Vector2 v[] = {{0, -0.12f * k}, {0, 0.12f * k}};
    Shapes::StrokePolyline(*m, h, 0.022f, false, groove);
    Shapes::StrokePolyline(*m, v, 0.022f, false, groove);
    Shapes::FillEllipse(*m, {-0.04f * k, 0.06f * k}, {0.03f * k, 0.02f * k},
                        Paint::Solid(C(0xc8f08a, 0.8f)));
    // The cap is centred at y 0.21 and 0.07 high, so it reaches from 0.175 to 0.245 and overlaps
    // the body's top at 0.182. Without that overlap a gap would show between them.
    Shapes::FillRoundedBox(*m, {0, 0.15f * k}, {0.08f * k, 0.05f * k}, 0.012f,
                           Paint::Solid(C(0x9aa3b0)));
    // The lever starts on the cap and bends down the right side, so it has to be stroked after
    // both.
    const Vector2 lever[] = {{0.03f * k, 0.16f * k}, {0.12f * k, 0.1f * k}, {0.11f * k, 0.02f * k}};
    Shapes::StrokePolyline(*m, lever, 0.025f, false, Paint::Solid(C(0x5c6470)));
    return m;
}

std::shared_ptr<ShapeMesh> Rocket() {
    auto m = std::make_shared<ShapeMesh>();
    // Nose to the left (the unturned launch direction).
    Poly(*m, {{0.2f, 0.1f}, {0.32f, 0.16f}, {0.3f, 0.0f}}, Paint::Solid(C(0xf2c230)));
    // Mirror image of the upper fin in y; a change to one needs the same change in the other.
    Poly(*m, {{0.2f, -0.1f}, {0.32f, -0.16f}, {0.3f, 0.0f}}, Paint::Solid(C(0xf2c230)));
    // The hull follows the fins to hide their inner corners. This ink box is 0.04 longer and
    // higher than the body box on the same centre, which leaves a 0.02 outline all round.
    Shapes::FillRoundedBox(*m, {0.06f, 0}, {0.42f, 0.15f}, 0.05f, Paint::Solid(kInk));
    Shapes::FillRoundedBox(*m, {0.06f, 0}, {0.38f, 0.11f}, 0.04f,
                           Paint::Linear({0, 0.06f}, {0, -0.06f}, C(0xeeeeee), C(0x9aa3b0)));
    // The nose comes after the hull. Its base at x -0.12 lies just inside the body's left end at
    // -0.13, so the two join without a gap.
    Poly(*m, {{-0.12f, 0.07f}, {-0.28f, 0.0f}, {-0.12f, -0.07f}}, Paint::Solid(C(0xe23b3b)));
    // The red band is as high as the body box, 0.11, so it stops at the ink outline.
    Shapes::FillRoundedBox(*m, {0.1f, 0}, {0.05f, 0.11f}, 0.0f, Paint::Solid(C(0xe23b3b)));
    return m;
}

// Not an empty mesh: a thin half-transparent streak, 0.32 long and 0.06 high, is still drawn.
std::shared_ptr<ShapeMesh> Invisible() {
    auto m = std::make_shared<ShapeMesh>();
    Shapes::FillEllipse(*m, {0, 0}, {0.16f, 0.03f}, Paint::Solid(C(0xfff3c0, 0.5f)), 12);
    return m;
}

// Expects the name with "special/" already cut off. A name without a branch here, such as "momia",
// ends in the final else. The same names are tested again in MakeImpact and ConfigureTrail, so a
// new look needs a branch in all three or it gets the golden defaults there.
std::shared_ptr<ShapeMesh> Special(std::string_view look) {
    auto m = std::make_shared<ShapeMesh>();
    if (look == "zombie") {
        Blob(*m, {0, 0}, {0.2f, 0.17f},
             Paint::Linear({0, 0.17f}, {0, -0.17f}, C(0xc8ff6a), C(0x4f9a1f)));
        // A small drop at the lower right that breaks up the round outline; its thinner line suits
        // its size.
        Blob(*m, {0.16f, -0.1f}, {0.06f, 0.05f}, Paint::Solid(C(0x8fd14f)), 0.018f);
        Shapes::FillEllipse(*m, {-0.06f, 0.07f}, {0.05f, 0.03f}, Paint::Solid(C(0xf0ffd0)));
    } else if (look == "dracula") {
        // A bat, wings spread.
        Poly(*m,
             {{-0.05f, 0.02f},
              {-0.18f, 0.14f},
              {-0.3f, 0.1f},
              {-0.26f, 0.0f},
              {-0.2f, 0.04f},
              {-0.14f, -0.04f},
              {-0.06f, -0.04f}},
             Paint::Solid(C(0x3a1020)));
        // The right wing repeats the left one with x negated, so both lists must be edited
        // together.
        Poly(*m,
             {{0.05f, 0.02f},
              {0.18f, 0.14f},
              {0.3f, 0.1f},
              {0.26f, 0.0f},
              {0.2f, 0.04f},
              {0.14f, -0.04f},
              {0.06f, -0.04f}},
             Paint::Solid(C(0x3a1020)));
        // The body covers the inner ends of the wings, which start at x -0.05 and 0.05, inside its
        // radius of 0.07.
        Blob(*m, {0, 0}, {0.07f, 0.08f}, Paint::Solid(C(0x52182e)), 0.02f);
        Shapes::FillEllipse(*m, {-0.025f, 0.02f}, {0.015f, 0.015f}, Paint::Solid(C(0xff4040)));
        Shapes::FillEllipse(*m, {0.025f, 0.02f}, {0.015f, 0.015f}, Paint::Solid(C(0xff4040)));
    } else if (look == "lobo") {
        // A silver crescent moon.
        Blob(*m, {0, 0}, {0.19f, 0.19f},
             Paint::Linear({0, 0.19f}, {0, -0.19f}, C(0xffffff), C(0xb8c4d8)));
        Shapes::FillEllipse(*m, {-0.05f, -0.04f}, {0.035f, 0.035f}, Paint::Solid(C(0xa0aac0)));
        Shapes::FillEllipse(*m, {0.06f, 0.06f}, {0.045f, 0.04f}, Paint::Solid(C(0xa0aac0)));
        Shapes::FillEllipse(*m, {0.04f, -0.09f}, {0.025f, 0.025f}, Paint::Solid(C(0xa0aac0)));
        // The halo is drawn last, so at 0.2 alpha it lightens the disc a little as well as glowing
        // beyond the outline, which ends at 0.215.
        Shapes::FillEllipse(*m, {0, 0}, {0.27f, 0.27f}, Paint::Solid(C(0xe0e6ff, 0.2f)));
    } else if (look == "esqueleto") {
        // A skull.
        Blob(*m, {0, 0.02f}, {0.17f, 0.15f}, Paint::Solid(C(0xefe8d4)));
        // The jaw has no outline of its own. It spans y -0.15 to -0.05 and paints over the ink
        // along the bottom of the head, so the two read as one shape.
        Shapes::FillRoundedBox(*m, {0, -0.1f}, {0.16f, 0.1f}, 0.03f, Paint::Solid(C(0xefe8d4)));
        Shapes::FillEllipse(*m, {-0.06f, 0.02f}, {0.045f, 0.05f}, Paint::Solid(kInk));
        Shapes::FillEllipse(*m, {0.06f, 0.02f}, {0.045f, 0.05f}, Paint::Solid(kInk));
        const Vector2 teeth[] = {{-0.05f, -0.1f}, {0.05f, -0.1f}};
        Shapes::StrokePolyline(*m, teeth, 0.015f, false, Paint::Solid(kInk));
    } else if (look == "frankenstein") {
        // A line of 0 turns the ink outline off, which lets the ball look like light and not like
        // a solid thing.
        Blob(*m, {0, 0}, {0.17f, 0.17f},
             Paint::Linear({0, 0.17f}, {0, -0.17f}, C(0xe8ffff), C(0x3ac8e8)), 0.0f);
        // The ends of the bolt lie about 0.26 from the centre, past the ball's radius of 0.17, so
        // the spark sticks out on both sides.
        const Vector2 bolt[] = {{-0.2f, 0.16f}, {-0.04f, 0.02f}, {-0.1f, -0.02f}, {0.2f, -0.18f}};
        Shapes::StrokePolyline(*m, bolt, 0.035f, false, Paint::Solid(C(0xffffff)));
        Shapes::FillEllipse(*m, {0, 0}, {0.26f, 0.26f}, Paint::Solid(C(0x8ff0ff, 0.25f)));
    } else {
        // The mummy's golden scarab (also the human's, who never keeps the weapon).
        Blob(*m, {0.02f, 0}, {0.17f, 0.12f},
             Paint::Linear({0, 0.12f}, {0, -0.12f}, C(0xffe27a), C(0xc8901a)));
        // The head sits on the left because projectiles are drawn flying left.
        Blob(*m, {-0.16f, 0}, {0.06f, 0.06f}, Paint::Solid(C(0x2fa6a0)), 0.02f);
        const Vector2 seam[] = {{-0.1f, 0}, {0.18f, 0}};
        Shapes::StrokePolyline(*m, seam, 0.015f, false, Paint::Solid(C(0x8a5a14)));
        // Three legs on the underside, each slanting 0.03 to the left as it goes down from y -0.1
        // to -0.17.
        for (float x : {-0.05f, 0.05f, 0.12f}) {
            const Vector2 leg[] = {{x, -0.1f}, {x - 0.03f, -0.17f}};
            Shapes::StrokePolyline(*m, leg, 0.02f, false, Paint::Solid(kInk));
        }
    }
    return m;
}

// A many-pointed burst along +x (length l, half-height h), core lighter than the rim.
void Burst(ShapeMesh& m, float l, float h, Color rim, Color core, int spikes, float jitter) {
    std::vector<Vector2> pts;
    // Tips and notches alternate, so there are two points per spike.
    const int n = spikes * 2;
    for (int i = 0; i < n; ++i) {
        const float a = engine::PI * 2 * static_cast<float>(i) / static_cast<float>(n);
        // Even points are tips at full length. Odd ones are notches whose depth varies by plain
        // arithmetic and not by a random number, so the shape is the same on every build. With
        // jitter 0.4, i = 1 gives 37 % 5 = 2 and 0.45 + 0.08 = 0.53, and i = 7 gives 4 and 0.61.
        const float k =
            (i % 2 == 0) ? 1.0f : 0.45f + jitter * static_cast<float>((i * 37) % 5) / 10;
        const float c = std::cos(a), s = std::sin(a);
        // Stretched forward: the front half reaches l, the back half a third of it.
        const float rx = c > 0 ? l : l * 0.3f;
        pts.push_back({c * rx * k, s * h * k});
    }
    Shapes::FillPolygon(m, pts, Paint::Solid(rim));
    // Shrinks the same points towards the origin, so the core's spikes line up with the rim's and
    // its front tip ends at 0.55 * l.
    for (Vector2& p : pts)
        p = p * 0.55f;
    Shapes::FillPolygon(m, pts, Paint::Solid(core));
    // A white hot spot near the muzzle, from x -0.08 * l to 0.24 * l.
    Shapes::FillEllipse(m, {l * 0.08f, 0}, {l * 0.16f, h * 0.3f}, Paint::Solid(C(0xffffff)));
}

engine::Sprite MeshSprite(std::shared_ptr<ShapeMesh> m) {
    return engine::Sprite::FromMesh(std::move(m));
}

// Frames and durations are matched by index and must have equal length; the callers' add lambdas
// push to both at once. With empty lists the result is just the blank frame.
std::shared_ptr<engine::FrameAnimation> Frames(std::vector<engine::Sprite> frames,
                                               std::vector<float> durations) {
    auto a = std::make_shared<engine::FrameAnimation>();
    a->frames = std::move(frames);
    a->durations = std::move(durations);
    a->frames.push_back(engine::Sprite{}); // hides when done
    a->durations.push_back(0.01f);
    // Played once: looping would bring the first picture back after the blank frame.
    a->loop = false;
    return a;
}

// One case per style fills f and d, and Frames finishes them. None adds nothing, so it still
// yields a valid animation that shows no picture.
std::shared_ptr<const engine::FrameAnimation> MakeMuzzle(MuzzleStyle style) {
    std::vector<engine::Sprite> f;
    std::vector<float> d;
    // The only place that appends, which keeps the sprite and duration lists in step.
    auto add = [&](std::shared_ptr<ShapeMesh> m, float t) {
        f.push_back(MeshSprite(std::move(m)));
        d.push_back(t);
    };
    switch (style) {
    case MuzzleStyle::None:
        break;
    case MuzzleStyle::Flash:
    case MuzzleStyle::Blast:
    case MuzzleStyle::Rocket: {
        // A burst's length; its half-height is half of that. Flash starts 0.34 long with
        // half-height 0.17 and ends, at scale 0.45, about 0.15 long.
        const float big = style == MuzzleStyle::Flash ? 0.34f : 0.5f;
        const int spikes = style == MuzzleStyle::Flash ? 5 : 7;
        const float scales[] = {1.0f, 0.8f, 0.45f};
        const float times[] = {0.035f, 0.035f, 0.035f};
        // The burst shrinks over three frames, 0.105 s in all. For Rocket, smoke is added far
        // behind the origin and spreads backwards: the third puff (k = 2) moves from x -1.4 - 0.44
        // = -1.84 in the first frame to -1.4 - 1.32 = -2.72 in the last, while alpha falls from
        // 0.75 to 0.35.
        for (int i = 0; i < 3; ++i) {
            auto m = std::make_shared<ShapeMesh>();
            Burst(*m, big * scales[i], big * 0.5f * scales[i], C(0xff7a1a, 0.95f), C(0xffe066),
                  spikes, 0.4f);
            // The launcher's back blast, at the rear of its tube.
            if (style == MuzzleStyle::Rocket)
                for (int k = 0; k < 3; ++k)
                    Shapes::FillEllipse(
                        *m,
                        {-1.4f - 0.22f * static_cast<float>(k) * (1 + static_cast<float>(i)),
                         0.05f * static_cast<float>(k)},
                        {(0.16f + 0.05f * static_cast<float>(i)) *
                             (1 - 0.2f * static_cast<float>(k)),
                         (0.13f + 0.04f * static_cast<float>(i)) *
                             (1 - 0.2f * static_cast<float>(k))},
                        Paint::Solid(C(0xd8d4e0, 0.75f - 0.2f * static_cast<float>(i))));
            add(m, times[i]);
        }
        break;
    }
    case MuzzleStyle::Ray: {
        for (int i = 0; i < 3; ++i) {
            auto m = std::make_shared<ShapeMesh>();
            // Scales the three nested discs together, 1, 0.75, then 0.5, so the glow collapses
            // without changing its proportions.
            const float s = 1.0f - 0.25f * static_cast<float>(i);
            Shapes::FillEllipse(*m, {0.05f, 0}, {0.22f * s, 0.22f * s},
                                Paint::Solid(C(0xff5ad2, 0.5f)));
            Shapes::FillEllipse(*m, {0.05f, 0}, {0.13f * s, 0.13f * s}, Paint::Solid(C(0xffc8f0)));
            Shapes::FillEllipse(*m, {0.05f, 0}, {0.06f * s, 0.06f * s}, Paint::Solid(C(0xffffff)));
            add(m, 0.05f);
        }
        break;
    }
    case MuzzleStyle::Spray: {
        // Six frames of a cloud rolling forward; the first three are the damaging puff.
        for (int i = 0; i < 6; ++i) {
            auto m = std::make_shared<ShapeMesh>();
            // Runs from 0 on the first frame to 1 on the last. Alpha a falls with it from 0.85 to
            // 0.25, and reach grows from 0.35 to 1.85.
            const float t = static_cast<float>(i) / 5.0f;
            const float a = 0.85f - 0.6f * t;
            const float reach = 0.35f + 1.5f * t;
            // Seven ellipses strung out along the reach, with u going from 0 at the nozzle to 1 at
            // the front. In the last frame the front one is centred at x 0.1 + 1.85 = 1.95.
            for (int k = 0; k < 7; ++k) {
                const float u = static_cast<float>(k) / 6.0f;
                const float x = 0.1f + reach * u;
                // A wave keeps the cloud from looking like a straight row. Its swing grows from
                // 0.04 at the nozzle to 0.12 at the front, and t * 3 shifts it from frame to frame
                // so the cloud seems to roll.
                const float y = std::sin(static_cast<float>(k) * 2.1f + t * 3) * 0.08f * (0.5f + u);
                // Puffs widen with distance and with time: 0.08 at the nozzle in any frame, but
                // 0.08 + 0.22 * 1.6 = 0.432 at the front of the last one.
                const float r = 0.08f + 0.22f * u * (0.6f + t);
                Shapes::FillEllipse(
                    *m, {x, y}, {r, r * 0.85f},
                    Paint::Solid(C(k % 2 ? 0xc8f5b0 : 0x9be07a, a * (1.0f - 0.35f * u))));
            }
            add(m, 0.05f);
        }
        break;
    }
    case MuzzleStyle::Puff: {
        for (int i = 0; i < 3; ++i) {
            auto m = std::make_shared<ShapeMesh>();
            // The puff grows, 0.6, 0.9, 1.2, while its alpha drops, 0.9, 0.65, 0.4, so it appears
            // to disperse.
            const float s = 0.6f + 0.3f * static_cast<float>(i);
            const float a = 0.9f - 0.25f * static_cast<float>(i);
            Shapes::FillEllipse(*m, {0.08f * s, 0.04f}, {0.1f * s, 0.09f * s},
                                Paint::Solid(C(0xe8f8ff, a)));
            Shapes::FillEllipse(*m, {0.16f * s, -0.03f}, {0.08f * s, 0.07f * s},
                                Paint::Solid(C(0xbfeaff, a)));
            Shapes::FillEllipse(*m, {0.02f, -0.04f}, {0.07f * s, 0.06f * s},
                                Paint::Solid(C(0xffffff, a)));
            add(m, 0.045f);
        }
        break;
    }
    case MuzzleStyle::Toss: {
        for (int i = 0; i < 2; ++i) {
            auto m = std::make_shared<ShapeMesh>();
            // The second frame's speed lines are shorter, ending at x 0.15 instead of 0.25, and
            // they rise less.
            const float s = 1.0f - 0.4f * static_cast<float>(i);
            for (int k = 0; k < 3; ++k) {
                const float y = (static_cast<float>(k) - 1) * 0.07f;
                const Vector2 l[] = {{-0.05f, y}, {0.25f * s, y + 0.05f * s}};
                Shapes::StrokePolyline(*m, l, 0.02f, false, Paint::Solid(C(0xffffff, 0.7f)));
            }
            add(m, 0.06f);
        }
        break;
    }
    }
    return Frames(std::move(f), std::move(d));
}

// Chooses between two unrelated animations. With explodes set, look has no effect; otherwise look
// only picks the splash colour.
std::shared_ptr<const engine::FrameAnimation> MakeImpact(std::string_view look, bool explodes) {
    std::vector<engine::Sprite> f;
    std::vector<float> d;
    auto add = [&](std::shared_ptr<ShapeMesh> m, float t) {
        f.push_back(MeshSprite(std::move(m)));
        d.push_back(t);
    };
    if (explodes) {
        // A cartoon blast: a white flash in an inked star, an orange fireball with a dark rim
        // and bright core swelling, then puffs of smoke rising as they fade.
        const float rs[] = {0.21f, 0.3f, 0.36f, 0.39f, 0.39f, 0.36f, 0.34f};
        for (int i = 0; i < 7; ++i) {
            auto m = std::make_shared<ShapeMesh>();
            const float r = rs[i];
            if (i == 0) {
                // The ink star is about a tenth larger than the coloured one laid over it. Both
                // use 9 spikes and the same jitter, so their notches line up and the ink shows as
                // an outline.
                Burst(*m, r * 1.6f, r * 1.5f, kInk, kInk, 9, 0.2f);
                Burst(*m, r * 1.45f, r * 1.35f, C(0xffd23a), C(0xfff8d0), 9, 0.2f);
            } else if (i < 4) {
                // Turns the ring of puffs by 0.7 radians per frame so that the fireball seems to
                // churn.
                const float a0 = static_cast<float>(i) * 0.7f;
                // The ink goes down for the whole ring before any colour does. With ink and fill
                // drawn puff by puff, outlines would cut across their neighbours; this way they
                // merge into one silhouette.
                for (int k = 0; k < 8; ++k) {
                    const float a = engine::PI * 2 * static_cast<float>(k) / 8.0f + a0;
                    const Vector2 c{std::cos(a) * r * 0.6f,
                                    std::sin(a) * r * 0.5f + 0.04f * static_cast<float>(i)};
                    Shapes::FillEllipse(*m, c, {r * 0.46f + 0.03f, r * 0.42f + 0.03f},
                                        Paint::Solid(kInk));
                }
                // Must use the same centres as the ink pass, or the 0.03 rim becomes uneven.
                for (int k = 0; k < 8; ++k) {
                    const float a = engine::PI * 2 * static_cast<float>(k) / 8.0f + a0;
                    const Vector2 c{std::cos(a) * r * 0.6f,
                                    std::sin(a) * r * 0.5f + 0.04f * static_cast<float>(i)};
                    Shapes::FillEllipse(*m, c, {r * 0.46f, r * 0.42f},
                                        Paint::Solid(k % 2 ? C(0xff5a1a) : C(0xe8401a)));
                }
                // Lighter discs stacked by size, 0.78, 0.55 and 0.26 of r, hide the middle of the
                // ring and make the hot core.
                Shapes::FillEllipse(*m, {0, 0.02f}, {r * 0.78f, r * 0.7f},
                                    Paint::Solid(C(0xff8a1a)));
                Shapes::FillEllipse(*m, {0, 0.04f}, {r * 0.55f, r * 0.5f},
                                    Paint::Solid(C(0xffc43a)));
                Shapes::FillEllipse(*m, {-r * 0.1f, r * 0.12f}, {r * 0.26f, r * 0.22f},
                                    Paint::Solid(C(0xfff3c0)));
            } else {
                const float a = i == 4 ? 0.95f : (i == 5 ? 0.7f : 0.4f);
                // The smoke climbs by 0.12 a frame: 0.12, 0.24, then 0.36.
                const float rise = 0.12f * static_cast<float>(i - 3);
                // Ink first and fills after it, as for the fireball; both passes share the fading
                // alpha.
                for (int k = 0; k < 6; ++k) {
                    const float ang = engine::PI * 2 * static_cast<float>(k) / 6.0f + 0.3f;
                    const Vector2 c{std::cos(ang) * r * 0.55f, std::sin(ang) * r * 0.4f + rise};
                    Shapes::FillEllipse(*m, c, {r * 0.4f + 0.025f, r * 0.36f + 0.025f},
                                        Paint::Solid(C(0x2a2434, a)));
                }
                for (int k = 0; k < 6; ++k) {
                    const float ang = engine::PI * 2 * static_cast<float>(k) / 6.0f + 0.3f;
                    const Vector2 c{std::cos(ang) * r * 0.55f, std::sin(ang) * r * 0.4f + rise};
                    Shapes::FillEllipse(*m, c, {r * 0.4f, r * 0.36f},
                                        Paint::Solid(C(k % 2 ? 0x8a8294 : 0x6e6678, a)));
                }
            }
            // The flash is slightly shorter than the rest: 0.05 + 6 * 0.065 = 0.44 s of pictures
            // in all.
            add(m, i == 0 ? 0.05f : 0.065f);
        }
        return Frames(std::move(f), std::move(d));
    }
    // A splash: ring and droplets, coloured by look.
    uint32_t col = 0x9fe0ff;
    if (look.starts_with("special/")) {
        // Cuts off "special/", which is 8 characters long.
        const std::string_view k = look.substr(8);
        col = k == "zombie"         ? 0xb8ff5a
              : k == "dracula"      ? 0xff4060
              : k == "lobo"         ? 0xe0e6f0
              : k == "esqueleto"    ? 0xefe8d4
              : k == "frankenstein" ? 0x8ff0ff
                                    : 0xffd24a;
    } else if (look == "invisible") {
        col = 0xfff3c0;
    }
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_shared<ShapeMesh>();
        // Over the four frames the ring grows from radius 0.12 to 0.42, thins from 0.065 to 0.015
        // and fades from alpha 1 to 0.3.
        const float t = static_cast<float>(i) / 3.0f;
        const float r = 0.12f + 0.3f * t;
        const float a = 1.0f - 0.7f * t;
        std::vector<Vector2> ring;
        Shapes::EllipsePoints(ring, {0, 0}, {r, r}, 20);
        Shapes::StrokePolyline(*m, ring, 0.05f * (1 - t) + 0.015f, true, Paint::Solid(C(col, a)));
        // Six droplets fly ahead of the ring at 1.3 times its radius, about 0.55 at the end, and
        // shrink to half their size.
        for (int k = 0; k < 6; ++k) {
            const float ang = engine::PI * 2 * static_cast<float>(k) / 6.0f + 0.4f;
            Shapes::FillEllipse(*m, {std::cos(ang) * r * 1.3f, std::sin(ang) * r * 1.3f},
                                {0.035f * (1 - t * 0.5f), 0.035f * (1 - t * 0.5f)},
                                Paint::Solid(C(col, a)), 10);
        }
        add(m, 0.06f);
    }
    return Frames(std::move(f), std::move(d));
}

// Returns the stored value for key or builds and stores it. The lock is held while make runs, so
// two threads asking for the same key get one build and one object. For the same reason make must
// not call back into the getter that owns this mutex: it is not recursive and would deadlock. If
// make throws, nothing is stored and the next call tries again. Entries are never removed.
template <class K, class V, class F>
V Cached(std::map<K, V, std::less<>>& cache, std::mutex& mu, std::string_view key, F make) {
    std::lock_guard lock(mu);
    // std::less<> lets the map compare against a string_view directly, so a hit needs no temporary
    // string.
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    V v = make();
    cache.emplace(std::string(key), v);
    return v;
}

} // namespace

// The full look, prefix included, is the key. The lambda keeps only a view of the caller's text,
// which is enough because Cached runs it before returning.
std::shared_ptr<const ShapeMesh> ProjectileMesh(std::string_view look) {
    static std::mutex mu;
    static std::map<std::string, std::shared_ptr<const ShapeMesh>, std::less<>> cache;
    return Cached(cache, mu, look, [look]() -> std::shared_ptr<const ShapeMesh> {
        if (look == "bubble")
            return Bubble();
        if (look == "grenade")
            return Grenade();
        if (look == "rocket")
            return Rocket();
        if (look == "invisible")
            return Invisible();
        // Special expects the bare name, so the 8 characters of the prefix are dropped here.
        if (look.starts_with("special/"))
            return Special(look.substr(8));
        return Special("");
    });
}

std::shared_ptr<const engine::FrameAnimation> ImpactAnimation(std::string_view look,
                                                              bool explodes) {
    static std::mutex mu;
    static std::map<std::string, std::shared_ptr<const engine::FrameAnimation>, std::less<>> cache;
    // The suffix keeps a look's blast and splash apart: "rocket#x" and "rocket#s" are separate
    // entries.
    const std::string key = std::string(look) + (explodes ? "#x" : "#s");
    return Cached(cache, mu, key, [&] { return MakeImpact(look, explodes); });
}

std::shared_ptr<const engine::FrameAnimation> MuzzleAnimation(MuzzleStyle style) {
    static std::mutex mu;
    static std::map<std::string, std::shared_ptr<const engine::FrameAnimation>, std::less<>> cache;
    // Turns the style into a one-letter key, for example value 3 into "d", because Cached stores
    // under strings. Distinct styles get distinct letters.
    const std::string key(1, static_cast<char>('a' + static_cast<int>(style)));
    return Cached(cache, mu, key, [&] { return MakeMuzzle(style); });
}

// Only two entries can ever exist, so the bool is mapped to a fixed key for each.
std::shared_ptr<const ShapeMesh> CasingMesh(bool shell) {
    static std::mutex mu;
    static std::map<std::string, std::shared_ptr<const ShapeMesh>, std::less<>> cache;
    return Cached(
        cache, mu, shell ? "shell" : "brass", [shell]() -> std::shared_ptr<const ShapeMesh> {
            auto m = std::make_shared<ShapeMesh>();
            if (shell) {
                // The ink plate spans x -0.065 to 0.065; the red tube and the brass base are laid
                // on it and leave a thin rim.
                Shapes::FillRoundedBox(*m, {0, 0}, {0.13f, 0.06f}, 0.02f, Paint::Solid(kInk));
                Shapes::FillRoundedBox(
                    *m, {0.015f, 0}, {0.09f, 0.044f}, 0.015f,
                    Paint::Linear({0, 0.02f}, {0, -0.02f}, C(0xff5a4a), C(0xb8221e)));
                // The base ends at x -0.028 and the red tube begins at -0.03. The slight overlap
                // keeps the ink from showing between them.
                Shapes::FillRoundedBox(
                    *m, {-0.043f, 0}, {0.03f, 0.05f}, 0.006f,
                    Paint::Linear({0, 0.02f}, {0, -0.02f}, C(0xffe27a), C(0xc8901a)));
            } else {
                // The ink is 0.02 longer and 0.018 higher than the brass above it, which gives a
                // rim of about 0.01.
                Shapes::FillRoundedBox(*m, {0, 0}, {0.11f, 0.055f}, 0.015f, Paint::Solid(kInk));
                Shapes::FillRoundedBox(
                    *m, {0, 0}, {0.09f, 0.037f}, 0.012f,
                    Paint::Linear({0, 0.02f}, {0, -0.02f}, C(0xffe9a0), C(0xc8901a)));
                Shapes::FillRoundedBox(*m, {-0.02f, 0.008f}, {0.04f, 0.008f}, 0.004f,
                                       Paint::Solid(C(0xffffff, 0.8f)));
            }
            return m;
        });
}

// Not cached, since length can be any number: a new mesh is made per call, and a caller that wants
// to reuse it must keep the pointer.
std::shared_ptr<const ShapeMesh> BeamMesh(float length) {
    auto m = std::make_shared<ShapeMesh>();
    const float l = length;
    // Centred at l / 2 with width l, so the beam starts exactly at x = 0. Three layers, 0.5, 0.28
    // and 0.1 thick, go from faint glow to white core; each corner radius is half the thickness,
    // which rounds the ends.
    Shapes::FillRoundedBox(*m, {l / 2, 0}, {l, 0.5f}, 0.25f, Paint::Solid(C(0xff5ad2, 0.25f)));
    Shapes::FillRoundedBox(*m, {l / 2, 0}, {l, 0.28f}, 0.14f, Paint::Solid(C(0xff8ae0, 0.7f)));
    Shapes::FillRoundedBox(*m, {l / 2, 0}, {l, 0.1f}, 0.05f, Paint::Solid(C(0xffffff)));
    // Rings along the beam.
    for (float x = 0.6f; x < l; x += 1.3f) {
        // Rings stand at x 0.6, 1.9, 3.2 and so on: a beam of length 5 gets four, one of 0.6 or
        // less gets none. Their half-height of 0.3 pokes out of the glow's 0.25.
        std::vector<Vector2> ring;
        Shapes::EllipsePoints(ring, {x, 0}, {0.08f, 0.3f}, 16);
        Shapes::StrokePolyline(*m, ring, 0.03f, true, Paint::Solid(C(0xffc8f0, 0.8f)));
    }
    return m;
}

// Writes common defaults first and then lets the branch for the look override them, so the
// defaults must stay on top. Fields that a branch leaves alone keep what ps came with;
// gravityModifier, for one, is set only for the bubble.
void ConfigureTrail(engine::ParticleSystem& ps, std::string_view look) {
    ps.worldSpace = true;
    ps.looping = true;
    ps.playOnAwake = true;
    ps.duration = 1;
    ps.shape = engine::ParticleSystem::Shape::Circle;
    ps.sortingLayer = engine::SortingLayer::Foreground;
    ps.sortingOrder = -1;
    ps.spread = 360;
    ps.startSpeed = {0.1f, 0.4f};
    ps.sizeOverLifeEnd = 0.2f;
    // Enough for the busiest trail: the rocket emits 90 a second living up to 0.45 s, about 41 at
    // once.
    ps.maxParticles = 48;
    if (look == "rocket") {
        ps.rateOverTime = 90;
        ps.startLifetime = {0.25f, 0.45f};
        ps.startSize = {0.1f, 0.2f};
        ps.startColor = C(0xffc43a);
        ps.startColor2 = C(0xff6a1a);
        // White up to 30% of the life, then a change to transparent grey, so fire turns to smoke.
        // This gradient has three keys, hence the count on the next line.
        ps.colorOverLife.keys = {{{0, C(0xffffff)}, {0.3f, C(0xffffff)}, {1, C(0x8a8590, 0)}}};
        ps.colorOverLife.count = 3;
        // Replaces the default 0.2: smoke swells as it ages where sparks shrink.
        ps.sizeOverLifeEnd = 1.8f;
    } else if (look == "grenade") {
        ps.rateOverTime = 40;
        ps.startLifetime = {0.3f, 0.5f};
        ps.startSize = {0.05f, 0.1f};
        ps.startColor = C(0xd8d8e0, 0.8f);
        ps.startColor2 = C(0xa0a0b0, 0.7f);
        ps.colorOverLife.keys = {{{0, C(0xffffff)}, {1, C(0xffffff, 0)}}};
        ps.sizeOverLifeEnd = 2.0f;
    } else if (look == "bubble") {
        ps.rateOverTime = 30;
        ps.startLifetime = {0.25f, 0.5f};
        ps.startSize = {0.03f, 0.07f};
        ps.startColor = C(0xbfeaff, 0.9f);
        ps.startColor2 = C(0x6ac0ff, 0.8f);
        ps.gravityModifier = 0.05f;
        ps.colorOverLife.keys = {{{0, C(0xffffff)}, {1, C(0xffffff, 0)}}};
    } else if (look == "invisible") {
        // No particles are emitted over time, so the projectile leaves no visible trail.
        ps.rateOverTime = 0;
        ps.maxParticles = 1;
    } else {
        uint32_t a = 0xfff3a0, b = 0xffc43a;
        // Accepts the name with or without its prefix, so "zombie" and "special/zombie" get the
        // same colours. A name not listed below keeps the golden pair.
        const std::string_view k = look.starts_with("special/") ? look.substr(8) : look;
        if (k == "zombie") {
            a = 0xc8ff6a;
            b = 0x6fbf2a;
        } else if (k == "dracula") {
            a = 0xff4060;
            b = 0x801020;
        } else if (k == "lobo") {
            a = 0xffffff;
            b = 0xb0b8c8;
        } else if (k == "esqueleto") {
            a = 0xefe8d4;
            b = 0x9aa3b0;
        } else if (k == "frankenstein") {
            a = 0xe8ffff;
            b = 0x3ac8e8;
        }
        ps.rateOverTime = 55;
        ps.startLifetime = {0.25f, 0.45f};
        ps.startSize = {0.04f, 0.09f};
        ps.startColor = C(a);
        ps.startColor2 = C(b);
        ps.colorOverLife.keys = {{{0, C(0xffffff)}, {1, C(0xffffff, 0)}}};
    }
}

} // namespace game::ArmsArt
