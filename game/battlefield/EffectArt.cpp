/*
 * Draws the effects as vector meshes and wraps the animated ones as sprite frames with durations.
 * BloodSpot and MuzzleFlash build a new mesh per frame, while TrailStreak returns a single mesh.
 * Shapes are added from back to front, so the order of the fill calls decides what covers what.
 * The blood uses a fixed random seed and therefore looks the same each time it is built.
 */
#include "game/battlefield/EffectArt.h"

#include "engine/Random.h"

#include <cmath>
#include <vector>

namespace game::EffectArt {

using engine::Color;
using engine::Paint;
using engine::ShapeMesh;
using engine::Vector2;

namespace {

std::shared_ptr<ShapeMesh> NewMesh() {
    auto m = std::make_shared<ShapeMesh>();
    m->Reserve(512, 1536);
    return m;
}

// A blob with a wobbly outline (a convex-ish star of low amplitude, so always simple).
void Blob(ShapeMesh& m, Vector2 c, float r, float wobble, int lobes, float phase, Color col) {
    std::vector<Vector2> pts;
    const int n = 28;
    for (int i = 0; i < n; ++i) {
        // The angle stops one step short of the full turn, so the first point isn't repeated. A
        // whole number of lobes makes the outline meet itself without a jump.
        const float a = engine::PI * 2 * static_cast<float>(i) / n;
        const float k = r * (1 + wobble * std::sin(a * static_cast<float>(lobes) + phase));
        pts.push_back({c.x + std::cos(a) * k, c.y + std::sin(a) * k});
    }
    engine::Shapes::FillPolygon(m, pts, Paint::Solid(col));
}

// A droplet stretched along its flight: a circle with a pointed tail.
void Drop(ShapeMesh& m, Vector2 c, Vector2 dir, float r, float stretch, Color col) {
    // dir must have length 1, or the tail's width and length no longer fit the circle. With r =
    // 0.1 and stretch = 3 the tail starts 0.2 wide at the centre and ends in a point 0.3 behind
    // it.
    const Vector2 back = c - dir * (r * stretch);
    const Vector2 n{-dir.y, dir.x};
    const std::vector<Vector2> tail{c + n * r, back, c - n * r};
    engine::Shapes::FillConvex(m, tail, Paint::Solid(col));
    engine::Shapes::FillEllipse(m, c, {r, r}, Paint::Solid(col), 12);
}

} // namespace

std::shared_ptr<engine::FrameAnimation> BloodSpot(const EffectsSettings::Blood& b) {
    auto anim = std::make_shared<engine::FrameAnimation>();
    engine::Random rng(11);
    struct Droplet {
        Vector2 dir;
        float speed, size;
    };
    // Direction, speed and size are drawn once, before the frame loop, so each droplet can be
    // followed from frame to frame instead of jumping about.
    std::vector<Droplet> drops;
    for (int i = 0; i < 11; ++i) {
        // Mostly thrown forward (+x), a few back.
        const float a =
            (i < 8 ? rng.Range(-70.0f, 70.0f) : rng.Range(110.0f, 250.0f)) * engine::Deg2Rad;
        drops.push_back(
            {{std::cos(a), std::sin(a)}, rng.Range(0.6f, 1.25f), rng.Range(0.06f, 0.13f)});
    }
    // One entry per frame in each table, so BloodFrames can't go above 7 without extending all
    // three. The steps in spread shrink towards the end, which makes the droplets shoot out and
    // then slow down.
    const float spread[] = {0.25f, 0.55f, 0.85f, 1.05f, 1.2f, 1.3f, 1.36f};
    const float splat[] = {0.32f, 0.5f, 0.6f, 0.64f, 0.65f, 0.64f, 0.62f};
    const float fade[] = {1, 1, 1, 0.95f, 0.85f, 0.65f, 0.4f};
    for (int f = 0; f < EffectsSettings::BloodFrames; ++f) {
        auto m = NewMesh();
        const float a = fade[f];
        const Color dark = b.dark.WithAlpha(b.dark.a * a), mid = b.mid.WithAlpha(b.mid.a * a),
                    light = b.light.WithAlpha(b.light.a * a);
        const float r = splat[f];
        // The dark blob is 8% larger with the same lobes and phase, so it shows as a rim around
        // the middle colour.
        Blob(*m, {0.05f, 0}, r * 1.08f, 0.16f, 5, 0.7f, dark);
        Blob(*m, {0.05f, 0}, r, 0.14f, 5, 0.7f, mid);
        // Drips running down from the splat once it has landed.
        if (f >= 2) {
            // The drips grow by 0.12 per frame, from 0.12 at frame 2 to 0.6 at frame 6. The extra
            // 0.1 of box height reaches 0.05 up into the splat, so no gap shows at the top.
            const float len = 0.12f * static_cast<float>(f - 1);
            for (float x : {-0.28f, 0.05f, 0.33f}) {
                const float top = -r * 0.6f;
                engine::Shapes::FillRoundedBox(*m, {x, top - len * 0.5f}, {0.07f, len + 0.1f},
                                               0.035f, Paint::Solid(mid));
                engine::Shapes::FillEllipse(*m, {x, top - len - 0.02f}, {0.055f, 0.065f},
                                            Paint::Solid(dark), 12);
            }
        }
        for (const Droplet& d : drops) {
            // Measured from the edge of the splat: at speed 1 a droplet is 0.32 + 0.25 * 0.6 =
            // 0.47 out in frame 0 and 0.62 + 1.36 * 0.6 = 1.436 in frame 6.
            const float dist = r + d.speed * spread[f] * 0.6f;
            const Vector2 c = d.dir * dist;
            const float size = d.size * (f < 4 ? 1.0f : 0.9f);
            Drop(*m, c, d.dir, size, f < 3 ? 3.0f : 1.6f, f < 3 ? mid : dark);
        }
        // A wet highlight.
        Blob(*m, {-r * 0.25f, r * 0.3f}, r * 0.28f, 0.1f, 3, 0.2f, light.WithAlpha(light.a * 0.7f));
        if (f == 0) // the first instant of the hit: a bright core
            engine::Shapes::FillEllipse(*m, {0, 0}, {0.2f, 0.2f}, Paint::Solid(light), 16);
        anim->frames.push_back(engine::Sprite::FromMesh(m));
    }
    anim->durations = b.frameDuration;
    // The end of the animation returns the animator to the pool, so a spot must play once and not
    // loop.
    anim->loop = false;
    return anim;
}

std::shared_ptr<ShapeMesh> TrailStreak(const EffectsSettings::Trails& t) {
    auto m = NewMesh();
    // The streak narrows from the full width at the head to 0.24 of it at the tail. The glow is
    // 3.2 widths across at the head, covers 60% of the length and fades to nothing.
    const float w = t.width, len = t.length;
    const std::vector<Vector2> streak{
        {0, w * 0.5f}, {-len, w * 0.12f}, {-len, -w * 0.12f}, {0, -w * 0.5f}};
    engine::Shapes::FillConvex(*m, streak, Paint::Linear({0, 0}, {-len, 0}, t.head, t.tail));
    const std::vector<Vector2> glow{
        {0, w * 1.6f}, {-len * 0.6f, w * 0.4f}, {-len * 0.6f, -w * 0.4f}, {0, -w * 1.6f}};
    engine::Shapes::FillConvex(
        *m, glow,
        Paint::Linear({0, 0}, {-len * 0.6f, 0}, t.head.WithAlpha(0.25f), t.tail.WithAlpha(0)));
    engine::Shapes::FillEllipse(*m, {0, 0}, {w * 0.9f, w * 0.7f},
                                Paint::Solid(Color(1, 1, 1, 0.95f)), 12);
    return m;
}

std::shared_ptr<engine::FrameAnimation> MuzzleFlash() {
    auto anim = std::make_shared<engine::FrameAnimation>();
    const float sizes[] = {0.7f, 1.0f, 0.75f, 0.4f};
    // k scales every coordinate about the origin, so the flash swells and shrinks while staying on
    // the muzzle: its tips reach 0.434, 0.62, 0.465 and 0.248.
    for (float k : sizes) {
        auto m = NewMesh();
        const Color outer = Color::FromRGB(0xff8a1e, 0.85f), inner = Color::FromRGB(0xffe27a),
                    core = Color(1, 1, 0.92f, 1);
        const std::vector<Vector2> star{{0, 0.16f * k},          {0.22f * k, 0.1f * k},
                                        {0.62f * k, 0.05f * k},  {0.28f * k, 0},
                                        {0.62f * k, -0.05f * k}, {0.22f * k, -0.1f * k},
                                        {0, -0.16f * k},         {-0.06f * k, 0}};
        // The notch at 0.28 * k between the two tips makes this outline concave, so it needs
        // FillPolygon; FillConvex would not suit it.
        engine::Shapes::FillPolygon(*m, star, Paint::Solid(outer));
        engine::Shapes::FillEllipse(*m, {0.12f * k, 0}, {0.2f * k, 0.1f * k}, Paint::Solid(inner),
                                    16);
        engine::Shapes::FillEllipse(*m, {0.08f * k, 0}, {0.09f * k, 0.05f * k}, Paint::Solid(core),
                                    12);
        anim->frames.push_back(engine::Sprite::FromMesh(m));
        anim->durations.push_back(0.03f);
    }
    return anim;
}

} // namespace game::EffectArt
