/*
 * Builds one battlefield background as a tree of objects under a single root. BuildBackdrop looks
 * up the style and sets up a Scene, then passes it to the shared sky, moon and cloud painters, one
 * theme painter, and last the fog and vignette. A painter asks the Scene for layers and draws
 * shapes into them through a Pen, while textured bands are separate sprite objects. Depth comes
 * from sorting orders, not call order: sky 0, moon 2, clouds 3, Far 4, Mid 6, Near 8, Street 9.
 * The painters share one random stream, so adding or removing a draw shifts whatever is drawn
 * after it.
 */
#include "game/battlefield/BackdropArt.h"

#include "engine/Random.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battlefield/Another.h"
#include "game/battlefield/BackdropTextures.h"
#include "game/battlefield/Fog.h"
#include "game/battlefield/ParallaxLayer.h"
#include "game/battlefield/TillingTexture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Paint;
using engine::ShapeRenderer;
using engine::SortingLayer;
using engine::Vector2;

namespace {

constexpr float kTop = 8.0f;     // a little above the view's top edge
constexpr float kBottom = -2.6f; // a little below its bottom edge
constexpr float kWalk = 0.0f;    // the street surface the actors stand on
// Near scenery often starts a little below this height. The Street layer sorts above it and
// reaches up to about here, so it covers the lower ends and no gap shows under them.
constexpr float kBack = 0.55f;   // where the far side of the street meets the scenery

Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
// Scales brightness and leaves alpha alone. The cap at 1 matters for factors above 1: a channel of
// 0.9 at 1.35 would reach 1.215 and is held at 1, so strong brightening also shifts the hue
// towards white.
Color Shade(Color c, float f) {
    return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}
Color Alpha(Color c, float a) {
    return c.WithAlpha(a);
}

// Drawing helpers over one shape renderer.
struct Pen {
    // A borrowed pointer to the layer object's component. Copies of a Pen draw into the same
    // renderer, so passing it by value or by reference gives the same picture.
    ShapeRenderer* r;
    // The soft-light texture; without one (no renderer in the engine) lights are drawn as
    // stacked discs.
    int glowTexture = -1;

    // Turns two corners into the centre and size the renderer takes: (0, 0) and (2, 1) become
    // centre (1, 0.5), size (2, 1). Pass the lower left corner first, since swapped corners give a
    // negative size.
    void Box(float x0, float y0, float x1, float y1, const Paint& p) {
        r->AddRoundedBox({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, y1 - y0}, 0, p);
    }
    void Box(float x0, float y0, float x1, float y1, Color c) {
        Box(x0, y0, x1, y1, Paint::Solid(c));
    }
    // Both gradient points have x = 0, so the blend runs purely by height, from `top` at y1 to
    // `bottom` at y0, wherever the box lies across the scene.
    void VBox(float x0, float y0, float x1, float y1, Color top, Color bottom) {
        Box(x0, y0, x1, y1, Paint::Linear({0, y1}, {0, y0}, top, bottom));
    }
    // The radius is limited to half the shorter side, beyond which opposite corners would run into
    // each other: a bar 1.1 by 0.09 can be rounded by 0.045 at most.
    void Round(Vector2 c, Vector2 size, float radius, Color col, int cornerSegments = 5) {
        r->AddRoundedBox(c, size, std::min(radius, std::min(size.x, size.y) * 0.5f),
                         Paint::Solid(col), cornerSegments);
    }
    void Ellipse(Vector2 c, Vector2 radii, Color col, int segments = 28) {
        r->AddEllipse(c, radii, Paint::Solid(col), segments);
    }
    // The span points into the caller's braced list, which is gone once the calling statement
    // ends, so the points are good only for the duration of this call.
    void Poly(std::initializer_list<Vector2> pts, Color c) {
        r->AddPolygon(std::span<const Vector2>(pts.begin(), pts.size()), Paint::Solid(c));
    }
    void Poly(const std::vector<Vector2>& pts, const Paint& p) { r->AddPolygon(pts, p); }
    void Line(std::initializer_list<Vector2> pts, float w, Color c) {
        r->AddLineStrip(std::span<const Vector2>(pts.begin(), pts.size()), w, Paint::Solid(c));
    }
    void Line(const std::vector<Vector2>& pts, float w, Color c) {
        r->AddLineStrip(pts, w, Paint::Solid(c));
    }
    // A soft round light over what the layer has drawn, moving with the layer.
    void Glow(Vector2 c, float radius, Color col, int rings = 7, float squash = 1) {
        // The textured light is a child object of the layer, so it follows the layer's parallax,
        // and it copies the layer's sorting so that it stays at the same depth. The sprite size is
        // a diameter, hence the doubled radius; `squash` flattens the height only. `rings` plays
        // no part on this path.
        if (glowTexture >= 0) {
            GameObject* go = r->engine().CreateObject("Glow", r->transform());
            go->transform()->SetLocalPosition({c.x, c.y, 0});
            auto* sr = go->AddComponent<engine::SpriteRenderer>();
            sr->sortingLayer = r->sortingLayer;
            sr->sortingOrder = r->sortingOrder;
            sr->sprite.texture = glowTexture;
            sr->sprite.size = {radius * 2, radius * 2 * squash};
            sr->color = col;
            return;
        }
        Rings(c, radius, col, rings, squash);
    }
    // Stacked discs whose alphas add up to col.a at the centre.
    void Rings(Vector2 c, float radius, Color col, int rings, float squash = 1) {
        // Solves 1 - (1 - a)^rings = col.a for the alpha of one disc, because stacked translucent
        // discs multiply what they let through. For col.a = 0.75 and 2 rings, a is 0.5: the first
        // disc leaves half, the second a quarter. `rings` must be at least 1, as it divides.
        const float a = 1.0f - std::pow(1.0f - col.a, 1.0f / static_cast<float>(rings));
        // Each disc is one step smaller than the last, so a point near the rim lies under one disc
        // and the centre under all of them. With 5 rings the light falls off in five steps.
        for (int i = rings; i >= 1; --i) {
            const float f = static_cast<float>(i) / static_cast<float>(rings);
            Ellipse(c, {radius * f, radius * f * squash}, Alpha(col, a), 36);
        }
    }
    // A tombstone-like slab: a box with a round top.
    void Arch(float x, float y, float w, float h, Color c) {
        // `x` is the middle, `y` the foot and `h` the full height with the round top included. A
        // slab 0.34 wide and 1.0 high gets a box 0.83 high and a disc of radius 0.17 centred on
        // its upper edge. `h` has to exceed half of `w`, or the box turns inside out.
        const float rad = w * 0.5f;
        Box(x - rad, y, x + rad, y + h - rad, c);
        Ellipse({x, y + h - rad}, {rad, rad}, c, 20);
    }
};

// What the painters share while one background is built. The settings and style are held by
// reference and must outlive it. The random generator is held by value, so painters take the Scene
// by reference: a copy would replay the same numbers. Scenery spans -halfW to halfW.
struct Scene {
    engine::Engine& e;
    GameObject* root;
    const BackgroundSettings& set;
    const BackgroundStyle& st;
    engine::Random rng;
    float halfW;

    float R(float lo, float hi) { return rng.Range(lo, hi); }
    // Uses up one random number whatever the outcome. Changing a probability therefore moves the
    // later scenery only through the draws made inside the branch it opens or closes.
    bool Chance(float p) { return rng.value() < p; }

    // Creates a child of the root with its own shape renderer. A ParallaxLayer is added only for a
    // non-zero factor, so the sky, street and vignette, which pass none, get no such component.
    Pen Layer(const char* name, SortingLayer layer, int order, float parallax = 0) {
        GameObject* go = e.CreateObject(name, root->transform());
        auto* sr = go->AddComponent<ShapeRenderer>();
        sr->sortingLayer = layer;
        sr->sortingOrder = order;
        if (parallax != 0)
            go->AddComponent<ParallaxLayer>()->factor = parallax;
        return Pen{sr, GlowTexture()};
    }

    // The street's first boxes fill it from the view's bottom to `top` with ground colours:
    // what the layers behind draw there is never seen, and the renderer says so.
    void GroundCover(Pen& g, float top) const {
        // The promise holds only when both ground colours are fully opaque; with a translucent
        // one, the layers behind would show through and must still be drawn. The rectangle is
        // given as corner and size: for a top of 0.55 the height is 0.55 + 2.6 = 3.15.
        if (st.ground.a >= 1 && st.groundDark.a >= 1)
            g.r->opaqueRect = {-halfW, kBottom, halfW * 2, top - kBottom};
    }

    // The -1 sends Pen::Glow to its stacked discs. Neither way of drawing a light takes random
    // numbers, so the scenery's layout does not depend on which one is used.
    int GlowTexture() {
        engine::TextureStore* ts = Textures();
        return ts ? BackdropTextures::Glow(*ts) : -1;
    }

    // Null when the engine has no render module; callers have to test it before asking for a
    // texture.
    engine::TextureStore* Textures() {
        auto* rm = e.GetModule<engine::RenderModule>();
        return rm ? &rm->textures() : nullptr;
    }

    // A textured band across the whole width: the texture repeats `repeats` times.
    engine::SpriteRenderer* Band(const char* name, int texture, float y, float height, Color c,
                                 SortingLayer layer, int order, float repeats) {
        GameObject* go = e.CreateObject(name, root->transform());
        go->transform()->SetLocalPosition({0, y, 0});
        // Not quite level: the software renderer blits axis-aligned textured quads as
        // rectangles rounded to whole pixels, and the repeats of a band would overlap by one
        // column, a bright seam in translucent fog.
        go->transform()->SetLocalRotation(0.02f);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sortingLayer = layer;
        sr->sortingOrder = order;
        sr->color = c;
        // Without a texture the object and its renderer are still built and returned, so a caller
        // can set the offset and attach a component without a null check; the sprite is simply
        // left unset.
        if (texture >= 0) {
            sr->sprite.texture = texture;
            sr->sprite.size = {halfW * 2, height};
            sr->textureScale = {repeats, 1};
        }
        return sr;
    }
};

// ---------------------------------------------------------------- shared pieces

void Sky(Scene& s) {
    Pen p = s.Layer("Sky", SortingLayer::Background, 0);
    // The blend is spread over heights 7.2 to 0.4, the part of the sky above the street, instead
    // of the whole box from -2.6 to 9. Stretched over the box, much of the horizon colour would
    // end up behind the ground.
    p.Box(-s.halfW, kBottom, s.halfW, kTop + 1,
          Paint::Linear({0, 7.2f}, {0, 0.4f}, s.st.skyTop, s.st.skyBottom));
    // A wash of light low over the horizon.
    p.Glow({0, 0.6f}, s.halfW * 0.9f, Alpha(Shade(s.st.skyBottom, 1.35f), 0.35f), 6, 0.22f);
    for (int i = 0; i < s.st.stars; ++i) {
        const Vector2 c{s.R(-s.halfW, s.halfW), s.R(2.6f, 7.8f)};
        // Thins the stars out towards the horizon: at height 3.6 a star keeps half of its random
        // alpha, and at 2.6, the lowest possible, about a seventh.
        const float a = s.R(0.25f, 0.9f) * engine::Mathf::InverseLerp(2.2f, 5.0f, c.y);
        const float rad = s.R(0.012f, 0.035f);
        p.Ellipse(c, {rad, rad}, Color(1, 0.97f, 0.88f, a), 8);
        // About one star in eight sparkles: a faint halo and two thin bars crossing at its centre.
        // The bars reach four radii each way, so a star of radius 0.03 gets a cross 0.24 wide.
        if (s.Chance(0.12f)) {
            p.Glow(c, rad * 5, Color(1, 0.97f, 0.88f, a * 0.35f), 3);
            p.Box(c.x - rad * 4, c.y - 0.004f, c.x + rad * 4, c.y + 0.004f,
                  Color(1, 1, 1, a * 0.6f));
            p.Box(c.x - 0.004f, c.y - rad * 4, c.x + 0.004f, c.y + rad * 4,
                  Color(1, 1, 1, a * 0.6f));
        }
    }
    // An extra tiled star band over the drawn stars, one repeat per 6 units of width. It is left
    // out without a texture store, and since it takes no random numbers the rest of the scene
    // comes out alike either way.
    if (engine::TextureStore* ts = s.Textures()) {
        engine::SpriteRenderer* twinkle =
            s.Band("Twinkle", BackdropTextures::Stars(*ts), 5.4f, 4.6f, Color(1, 1, 1, 0.45f),
                   SortingLayer::Background, 1, s.halfW * 2 / 6.0f);
        auto* t = twinkle->gameObject()->AddComponent<TillingTexture>();
        t->offsetX = twinkle->textureScale.x;
        t->updateRatio = 0.9f;
    }
}

// The halo and the disc are two objects, both placed at the moon's position, so the shapes are
// laid out around (0, 0) in multiples of the radius. Changing moonRadius scales the halo, disc and
// craters together.
void Moon(Scene& s) {
    {
        Pen halo = s.Layer("luna halo", SortingLayer::Background, 2);
        halo.r->transform()->SetLocalPosition({s.st.moonPosition.x, s.st.moonPosition.y, 0});
        const float r = s.st.moonRadius;
        halo.Glow({0, 0}, r * 5.0f, s.st.moonGlow, 9);
        // The inner halo is tighter and 2.4 times as strong. The cap keeps alpha valid: a glow
        // alpha of 0.3 gives 0.72, while 0.5 would give 1.2 and is held at 1.
        halo.Glow({0, 0}, r * 2.0f, Alpha(s.st.moonGlow, std::min(1.0f, s.st.moonGlow.a * 2.4f)),
                  5);
    }
    GameObject* go = s.e.CreateObject("luna", s.root->transform());
    go->transform()->SetLocalPosition({s.st.moonPosition.x, s.st.moonPosition.y, 0});
    auto* sr = go->AddComponent<ShapeRenderer>();
    sr->sortingLayer = SortingLayer::Background;
    sr->sortingOrder = 2;
    Pen p{sr};
    const float r = s.st.moonRadius;
    const Color c = s.st.moonColor;
    // The gradient runs from upper left to lower right, slightly brighter than the moon's colour
    // to slightly darker, which makes the flat disc look round.
    p.r->AddEllipse({0, 0}, {r, r},
                    Paint::Linear({-r * 0.6f, r * 0.7f}, {r * 0.7f, -r * 0.8f}, Shade(c, 1.08f),
                                  Shade(c, 0.86f)),
                    48);
    const Color crater = Alpha(Shade(c, 0.8f), 0.55f);
    const struct {
        float x, y, rad;
    } craters[] = {{-0.35f, 0.3f, 0.2f},   {0.28f, -0.32f, 0.26f},  {0.38f, 0.36f, 0.11f},
                   {-0.18f, -0.45f, 0.1f}, {-0.55f, -0.05f, 0.08f}, {0.05f, 0.05f, 0.07f}};
    // Crater positions and sizes are fractions of the moon's radius. The second, lighter ellipse
    // is the crater floor, 0.7 of the size and shifted a quarter of the crater's radius to the
    // lower right, so a dark rim is left on the upper left. It has to be drawn after the dark one.
    for (auto& k : craters) {
        p.Ellipse({k.x * r, k.y * r}, {k.rad * r, k.rad * r}, crater, 20);
        p.Ellipse({(k.x + k.rad * 0.25f) * r, (k.y - k.rad * 0.25f) * r},
                  {k.rad * r * 0.7f, k.rad * r * 0.7f}, Alpha(Shade(c, 0.9f), 0.5f), 16);
    }
}

void Clouds(Scene& s) {
    engine::TextureStore* ts = s.Textures();
    if (!ts)
        return;
    const int tex = BackdropTextures::Clouds(*ts);
    // Two bands use the same cloud texture, with a repeat every 12 units above and every 9 below.
    // The different scale and the 0.37 starting offset keep the two from lining up. The upper band
    // reacts to the player through Another, whose Player is left null here, so it falls back to
    // the run controller's player.
    engine::SpriteRenderer* high = s.Band("Clouds", tex, s.st.cloudsY, 2.4f, s.st.clouds,
                                          SortingLayer::Background, 3, s.halfW * 2 / 12.0f);
    high->gameObject()->AddComponent<Another>();
    engine::SpriteRenderer* low = s.Band("Clouds low", tex, s.st.cloudsY - 1.7f, 1.6f,
                                         Alpha(s.st.clouds, s.st.clouds.a * 0.6f),
                                         SortingLayer::Background, 3, s.halfW * 2 / 9.0f);
    low->textureOffset = {0.37f, 0};
    low->gameObject()->AddComponent<Fog>()->spd = 0.004f;
}

void FogLayers(Scene& s) {
    engine::TextureStore* ts = s.Textures();
    const int tex = ts ? BackdropTextures::Fog(*ts) : -1;
    int i = 0;
    for (const BackgroundStyle::FogLayer& f : s.st.fog) {
        const SortingLayer layer = f.front ? SortingLayer::Foreground : SortingLayer::Background;
        // Bands at the back alternate between orders 5 and 7, that is between Far and Mid, then
        // between Mid and Near. Front bands start at 40 and stay under the vignette at 60 as long
        // as their index is below 20. The index counts front and back bands together.
        const int order = f.front ? 40 + i : (i % 2 == 0 ? 5 : 7);
        // Later bands repeat over longer stretches, 7 units for the first, then 9, then 11, and
        // start 0.21 further into the texture each time, so that overlapping bands do not show the
        // same pattern side by side.
        engine::SpriteRenderer* band = s.Band("Fog", tex, f.y, f.height, f.color, layer, order,
                                              s.halfW * 2 / (7.0f + 2.0f * static_cast<float>(i)));
        band->textureOffset = {0.21f * static_cast<float>(i), 0};
        band->gameObject()->AddComponent<Fog>()->spd = f.spd;
        ++i;
    }
}

void Vignette(Scene& s) {
    Pen p = s.Layer("Vignette", SortingLayer::Foreground, 60);
    // `none` has the same colour as `dark` with zero alpha, so the fade changes opacity only and
    // does not pass through another tint.
    const Color dark(0.02f, 0.01f, 0.05f, 0.55f), none(0.02f, 0.01f, 0.05f, 0);
    // The side boxes run from the scene's edge in to 6.6, so the scene must be wider than 13.2
    // units for them to have a positive width.
    p.Box(-s.halfW, kBottom, -6.6f, kTop, Paint::Linear({-9.2f, 0}, {-6.6f, 0}, dark, none));
    p.Box(6.6f, kBottom, s.halfW, kTop, Paint::Linear({9.2f, 0}, {6.6f, 0}, dark, none));
    p.Box(-s.halfW, 5.6f, s.halfW, kTop,
          Paint::Linear({0, 7.6f}, {0, 5.6f}, Alpha(dark, 0.4f), none));
    p.Box(-s.halfW, kBottom, s.halfW, -1.3f,
          Paint::Linear({0, -2.5f}, {0, -1.3f}, Alpha(dark, 0.5f), none));
}

// A ridge line across the width: y = base + a sum of waves, as a filled polygon down to bottom.
std::vector<Vector2> Ridge(Scene& s, float base, float amp, float wave, float bottom, float step,
                           float jag = 0) {
    std::vector<Vector2> pts;
    // Two waves with random phases, the second 0.43 times as long, so the line does not visibly
    // repeat. Their weights, 0.6 and 0.4, add up to 1, which keeps the ridge within `amp` of
    // `base`, plus `jag` where given. `bottom` must lie below that range.
    const float p1 = s.R(0, 6.28f), p2 = s.R(0, 6.28f);
    // The small tolerance keeps the last point at the right edge when repeated addition has pushed
    // x slightly past halfW.
    for (float x = -s.halfW; x <= s.halfW + 0.001f; x += step) {
        float y = base +
                  amp * (0.6f * std::sin(x / wave + p1) + 0.4f * std::sin(x / (wave * 0.43f) + p2));
        // Jagged ridges take one more random number per point, so switching `jag` on or off, or
        // changing `step` with it on, rearranges what is drawn afterwards.
        if (jag > 0)
            y += s.R(-jag, jag);
        pts.push_back({x, y});
    }
    // Two lower corners close the outline: right first, then left, because the crest was walked
    // from left to right. The other order would make the polygon cross itself.
    pts.push_back({s.halfW, bottom});
    pts.push_back({-s.halfW, bottom});
    return pts;
}

void Windows(Scene& s, Pen& p, float x0, float x1, float y0, float y1, Vector2 size, Vector2 gap,
             float litChance, Color unlit, float litAlpha = 1) {
    // Counts how many windows fit with a gap on both outer sides. For a wall 1.7 wide, windows
    // 0.22 and gaps 0.16, (1.7 - 0.16) / 0.38 is 4.05, so 4 columns.
    const float cols = std::floor((x1 - x0 - gap.x) / (size.x + gap.x));
    const float rows = std::floor((y1 - y0 - gap.y) / (size.y + gap.y));
    // A wall too small for one window, where the counts may even be negative, gets none and uses
    // no random numbers.
    if (cols < 1 || rows < 1)
        return;
    // Centres the block of columns. In the 1.7 wide wall, 4 windows with their 3 inner gaps take
    // 1.36, which leaves 0.17 on each side.
    const float startX = x0 + ((x1 - x0) - (cols * (size.x + gap.x) - gap.x)) * 0.5f;
    for (int j = 0; j < static_cast<int>(rows); ++j)
        for (int i = 0; i < static_cast<int>(cols); ++i) {
            const float wx = startX + static_cast<float>(i) * (size.x + gap.x);
            // Rows are counted from the top, and the gaps in the sum cancel out to y1 - (j + 1) *
            // (size.y + gap.y). With y1 = 3, height 0.3 and gap 0.2, the first row spans 2.5 to
            // 2.8; any spare height is left at the bottom.
            const float wy = y1 - gap.y - static_cast<float>(j + 1) * (size.y + gap.y) + gap.y;
            // One draw per window, lit or not. An unlit colour with zero alpha, as the far city
            // passes, adds no shape at all.
            if (s.Chance(litChance)) {
                const Color lit = Alpha(s.st.light, litAlpha);
                p.Box(wx, wy, wx + size.x, wy + size.y,
                      Paint::Linear({0, wy + size.y}, {0, wy}, Shade(lit, 1.1f), Shade(lit, 0.8f)));
            } else if (unlit.a > 0) {
                p.Box(wx, wy, wx + size.x, wy + size.y, unlit);
            }
        }
}

void DeadTree(Scene& s, Pen& p, Vector2 base, float height, Color c, float width) {
    struct Branch {
        Vector2 from;
        float angle, length, width;
        int depth;
    };
    Branch stack[64];
    int n = 0;
    stack[n++] = {base, 90 + s.R(-6, 6), height * 0.45f, width, 0};
    while (n > 0) {
        Branch b = stack[--n];
        const float a = b.angle * engine::Deg2Rad;
        // The middle point is moved sideways by up to a twentieth of the branch's length, so each
        // branch bends a little instead of being a straight stick.
        const Vector2 mid = b.from + Vector2{std::cos(a), std::sin(a)} * (b.length * 0.5f) +
                            Vector2{s.R(-0.05f, 0.05f), 0} * b.length;
        const Vector2 to = b.from + Vector2{std::cos(a), std::sin(a)} * b.length;
        p.Line({b.from, mid, to}, b.width, c);
        // Depth 4 is the last, so a tree has 1 + 3 + 6 + 12 + 24 = 46 branches. Taking from the
        // top of the stack keeps few waiting at once, 6 at the most; the bound on n protects the
        // array if depth or child counts are raised.
        if (b.depth < 4 && n + 3 < 64) {
            const int kids = b.depth == 0 ? 3 : 2;
            for (int k = 0; k < kids; ++k)
                stack[n++] = {to, b.angle + s.R(-48, 48), b.length * s.R(0.55f, 0.75f),
                              b.width * 0.62f, b.depth + 1};
        }
    }
}

// `w` is the half width of the lowest tier as a share of `h`. The tiers start 0.2 h apart but are
// 0.42 h tall, so they overlap into one shape. The last starts at 0.72 h and ends at 1.14 h: the
// tree stands a little taller than `h`.
void Pine(Pen& p, float x, float base, float h, Color c, float w = 0.45f) {
    p.Box(x - h * 0.03f, base, x + h * 0.03f, base + h * 0.2f, c);
    const int tiers = 4;
    for (int i = 0; i < tiers; ++i) {
        const float f = static_cast<float>(i) / tiers;
        const float y0 = base + h * (0.12f + 0.2f * static_cast<float>(i));
        const float half = h * w * (1.0f - f * 0.55f);
        p.Poly({{x - half, y0},
                {x + half, y0},
                {x + half * 0.25f, y0 + h * 0.3f},
                {x, y0 + h * 0.42f},
                {x - half * 0.25f, y0 + h * 0.3f}},
               c);
    }
}

// ---------------------------------------------------------------- themes

void City(Scene& s) {
    const float W = s.halfW;
    Pen far = s.Layer("Far", SortingLayer::Background, 4, s.set.parallaxFar);
    // The loop header has no step; x moves on at the end of the body by the width just drawn plus
    // a gap. Something added with `continue` would have to advance x itself.
    for (float x = -W; x < W;) {
        const float w = s.R(0.8f, 1.9f), h = s.R(2.2f, 4.8f);
        far.Box(x, kBack, x + w, kBack + h, s.st.far);
        // The second chance is asked only when the first fails, so about 25% of the roofs are
        // pointed, 22.5% (0.3 of the remaining 0.75) carry a mast, and the others stay flat.
        if (s.Chance(0.25f))
            far.Poly({{x + w * 0.2f, kBack + h},
                      {x + w * 0.8f, kBack + h},
                      {x + w * 0.5f, kBack + h + 0.7f}},
                     s.st.far);
        else if (s.Chance(0.3f))
            far.Box(x + w * 0.45f, kBack + h, x + w * 0.5f, kBack + h + 0.6f, s.st.far);
        Windows(s, far, x + 0.08f, x + w - 0.08f, kBack + 0.3f, kBack + h - 0.15f, {0.08f, 0.12f},
                {0.1f, 0.14f}, 0.18f, Color::clear(), 0.35f);
        x += w + s.R(0.0f, 0.25f);
    }

    Pen mid = s.Layer("Mid", SortingLayer::Background, 6, s.set.parallaxMid);
    for (float x = -W; x < W;) {
        const float w = s.R(1.5f, 2.8f), h = s.R(1.8f, 3.6f);
        const Color body = s.st.mid;
        mid.Box(x, kBack, x + w, kBack + h, body);
        mid.Box(x - 0.06f, kBack + h, x + w + 0.06f, kBack + h + 0.12f, Shade(body, 1.25f));
        if (s.Chance(0.3f)) { // water tower
            const float tx = x + w * s.R(0.25f, 0.6f), ty = kBack + h + 0.12f;
            mid.Line({{tx, ty}, {tx + 0.1f, ty + 0.45f}}, 0.04f, body);
            mid.Line({{tx + 0.5f, ty}, {tx + 0.4f, ty + 0.45f}}, 0.04f, body);
            mid.Round({tx + 0.25f, ty + 0.7f}, {0.55f, 0.5f}, 0.06f, body);
            mid.Poly({{tx - 0.04f, ty + 0.94f}, {tx + 0.54f, ty + 0.94f}, {tx + 0.25f, ty + 1.2f}},
                     body);
        } else if (s.Chance(0.35f)) { // roof hut with an antenna
            mid.Box(x + w * 0.15f, kBack + h + 0.12f, x + w * 0.45f, kBack + h + 0.5f, body);
            mid.Line({{x + w * 0.7f, kBack + h + 0.12f}, {x + w * 0.7f, kBack + h + 1.0f}}, 0.03f,
                     body);
            mid.Line({{x + w * 0.6f, kBack + h + 0.8f}, {x + w * 0.8f, kBack + h + 0.8f}}, 0.025f,
                     body);
        }
        // Drawn before the shop front on purpose: the shop's light and awning then cover the
        // lowest windows where they overlap.
        Windows(s, mid, x + 0.15f, x + w - 0.15f, kBack + 0.35f, kBack + h - 0.1f, {0.22f, 0.3f},
                {0.16f, 0.2f}, 0.34f, Shade(body, 1.35f));
        // A shop front at street level, now and then.
        if (s.Chance(0.4f)) { // a shop still lit, under its awning
            const float x0 = x + 0.2f, x1 = x + w - 0.2f;
            mid.Box(x0, kBack, x1, kBack + 0.48f,
                    Paint::Linear({0, kBack + 0.48f}, {0, kBack}, Alpha(s.st.light, 0.75f),
                                  Alpha(Shade(s.st.light, 0.7f), 0.45f)));
            for (float mx = x0 + 0.35f; mx < x1 - 0.1f; mx += 0.35f)
                mid.Box(mx, kBack, mx + 0.03f, kBack + 0.48f, Shade(body, 0.8f));
            const Color awning =
                s.Chance(0.5f) ? Color::FromRGB(0x8a2a3a) : Color::FromRGB(0x2a5a6a);
            // Awning strips 0.3 wide in two alternating shades. The first starts 0.1 past x, so
            // (ax - x) / 0.3 is about 0.33, 1.33, 2.33 and cuts to 0, 1, 2 well clear of rounding
            // trouble.
            for (float ax = x + 0.1f; ax < x + w - 0.15f; ax += 0.3f)
                mid.Poly({{ax, kBack + 0.62f},
                          {ax + 0.3f, kBack + 0.62f},
                          {ax + 0.3f, kBack + 0.5f},
                          {ax + 0.15f, kBack + 0.46f},
                          {ax, kBack + 0.5f}},
                         Shade(awning, (static_cast<int>((ax - x) / 0.3f) % 2) ? 0.75f : 0.55f));
            mid.Glow({(x0 + x1) * 0.5f, kBack + 0.1f}, (x1 - x0) * 0.7f, Alpha(s.st.light, 0.25f),
                     4, 0.3f);
        }
        x += w + s.R(0.15f, 0.7f);
    }

    Pen near = s.Layer("Near", SortingLayer::Background, 8, s.set.parallaxNear);
    const Color metal = s.st.near;
    // The step is drawn anew on each pass, so the lamps stand at irregular distances of 5 to 6.5
    // units, and the random start keeps the first one off a fixed place.
    for (float x = -W + s.R(1, 3); x < W; x += s.R(5.0f, 6.5f)) {
        near.Box(x - 0.05f, kWalk + 0.15f, x + 0.05f, kWalk + 3.3f, metal);
        near.Box(x - 0.12f, kWalk + 0.1f, x + 0.12f, kWalk + 0.5f, metal);
        near.Line({{x, kWalk + 3.3f}, {x + 0.15f, kWalk + 3.55f}, {x + 0.55f, kWalk + 3.6f}}, 0.07f,
                  metal);
        near.Round({x + 0.6f, kWalk + 3.52f}, {0.38f, 0.14f}, 0.06f, metal);
        near.Ellipse({x + 0.6f, kWalk + 3.43f}, {0.13f, 0.05f}, Shade(s.st.light, 1.1f), 16);
        // The beam under the lamp: 0.24 wide at the bulb, 2.0 wide at the ground, with both ends
        // centred on x + 0.6, where the lamp head hangs. It fades from alpha 0.2 to almost
        // nothing.
        near.r->AddPolygon(std::vector<Vector2>{{x + 0.48f, kWalk + 3.43f},
                                                {x + 0.72f, kWalk + 3.43f},
                                                {x + 1.6f, kWalk + 0.1f},
                                                {x - 0.4f, kWalk + 0.1f}},
                           Paint::Linear({0, kWalk + 3.4f}, {0, kWalk}, Alpha(s.st.light, 0.2f),
                                         Alpha(s.st.light, 0.02f)));
        near.Glow({x + 0.6f, kWalk + 3.42f}, 0.7f, Alpha(s.st.light, 0.45f), 6);
        near.Glow({x + 0.6f, kWalk + 0.25f}, 1.3f, Alpha(s.st.light, 0.2f), 5, 0.22f);
    }
    for (float x = -W + s.R(2, 4); x < W; x += s.R(4.5f, 7.5f)) {
        if (s.Chance(0.5f)) { // hydrant
            near.Round({x, kWalk + 0.35f}, {0.2f, 0.42f}, 0.08f, metal);
            near.Box(x - 0.16f, kWalk + 0.38f, x + 0.16f, kWalk + 0.45f, metal);
        } else { // bin
            near.Box(x - 0.2f, kWalk + 0.12f, x + 0.2f, kWalk + 0.68f,
                     Paint::Linear({x - 0.2f, 0}, {x + 0.2f, 0}, metal, Shade(metal, 1.5f)));
            near.Round({x, kWalk + 0.7f}, {0.46f, 0.08f}, 0.03f, Shade(metal, 1.3f));
        }
    }

    Pen g = s.Layer("Street", SortingLayer::Background, 9);
    // Three boxes together have to fill the area declared opaque here: the pavement down to kWalk,
    // the kerb strip from kWalk + 0.04 to kWalk - 0.1, and the road from there to kBottom. Moving
    // one edge without its neighbour opens a gap in which the hidden layers would be missing.
    s.GroundCover(g, kBack + 0.02f);
    g.VBox(-W, kWalk, W, kBack + 0.02f, Shade(s.st.ground, 1.25f), Shade(s.st.ground, 1.05f));
    for (float x = -W; x < W; x += 1.1f)
        g.Box(x, kWalk + 0.02f, x + 0.025f, kBack, Alpha(s.st.groundDark, 0.45f));
    g.Box(-W, kWalk - 0.1f, W, kWalk + 0.04f, Shade(s.st.ground, 1.55f));
    g.VBox(-W, kBottom, W, kWalk - 0.1f, s.st.ground, s.st.groundDark);
    for (float x = -W; x < W; x += 2.2f)
        g.Round({x, -1.25f}, {1.1f, 0.09f}, 0.04f, Alpha(s.st.groundLine, 0.55f));
    for (float x = -W + s.R(0, 3); x < W; x += s.R(3.5f, 6.0f)) { // puddles catching the moon
        const float y = s.R(-2.1f, -0.5f);
        g.Ellipse({x, y}, {s.R(0.5f, 0.9f), 0.1f}, Alpha(Shade(s.st.skyBottom, 1.2f), 0.35f), 24);
        g.Ellipse({x + 0.1f, y}, {0.2f, 0.035f}, Alpha(s.st.moonColor, 0.3f), 16);
    }
}

void Graveyard(Scene& s) {
    const float W = s.halfW;
    Pen far = s.Layer("Far", SortingLayer::Background, 4, s.set.parallaxFar);
    far.Poly(Ridge(s, 1.7f, 0.5f, 3.1f, kWalk, 0.4f), Paint::Solid(s.st.far));
    // The church hangs on this one x, so its parts keep together wherever it lands. It takes the
    // ridge's colour, which lets the overlapping shapes merge into a single silhouette; only the
    // arched window differs.
    const float cx = s.R(-7, -3); // a church on the hill
    far.Box(cx - 0.9f, 1.5f, cx + 0.5f, 2.7f, s.st.far);
    far.Poly({{cx - 1.0f, 2.7f}, {cx + 0.6f, 2.7f}, {cx - 0.2f, 3.3f}}, s.st.far);
    far.Box(cx + 0.5f, 1.5f, cx + 1.1f, 3.6f, s.st.far);
    far.Poly({{cx + 0.42f, 3.6f}, {cx + 1.18f, 3.6f}, {cx + 0.8f, 4.8f}}, s.st.far);
    far.Box(cx + 0.78f, 4.8f, cx + 0.82f, 5.2f, s.st.far);
    far.Box(cx + 0.7f, 5.02f, cx + 0.9f, 5.06f, s.st.far);
    far.Arch(cx + 0.8f, 2.9f, 0.18f, 0.35f, Alpha(s.st.light, 0.7f));
    for (int i = 0; i < 5; ++i)
        DeadTree(s, far, {s.R(-W, W), 1.6f}, s.R(1.0f, 1.6f), s.st.far, 0.06f);

    Pen mid = s.Layer("Mid", SortingLayer::Background, 6, s.set.parallaxMid);
    mid.Poly(Ridge(s, 0.95f, 0.3f, 2.3f, kWalk, 0.35f), Paint::Solid(s.st.mid));
    for (float x = -W; x < W; x += s.R(0.6f, 1.4f)) {
        const float base = 0.8f;
        // Roughly a third of the graves are crosses and the rest slabs. The bars of a cross are
        // placed as shares of its height, so tall and short ones keep the same proportions.
        if (s.Chance(0.35f)) {
            const float h = s.R(0.5f, 0.8f);
            mid.Box(x - 0.04f, base, x + 0.04f, base + h, s.st.mid);
            mid.Box(x - 0.17f, base + h * 0.62f, x + 0.17f, base + h * 0.72f, s.st.mid);
        } else {
            mid.Arch(x, base - 0.05f, s.R(0.3f, 0.45f), s.R(0.45f, 0.7f), s.st.mid);
        }
    }
    for (int i = 0; i < 3; ++i)
        DeadTree(s, mid, {s.R(-W, W), 0.9f}, s.R(2.2f, 3.0f), s.st.mid, 0.12f);

    Pen near = s.Layer("Near", SortingLayer::Background, 8, s.set.parallaxNear);
    const Color iron = s.st.near;
    near.Box(-W, kBack + 0.25f, W, kBack + 0.31f, iron);
    near.Box(-W, kBack + 0.95f, W, kBack + 1.0f, iron);
    // The bars start 0.1 below kBack, where the street in front hides their lower ends, and pass
    // over both rails to a spike on top.
    for (float x = -W; x < W; x += 0.32f) {
        near.Box(x - 0.025f, kBack - 0.1f, x + 0.025f, kBack + 1.15f, iron);
        near.Poly({{x - 0.06f, kBack + 1.15f}, {x + 0.06f, kBack + 1.15f}, {x, kBack + 1.35f}},
                  iron);
    }
    for (float x = -W + s.R(2, 5); x < W; x += s.R(6, 9)) { // gate pillars
        near.Box(x - 0.22f, kBack - 0.1f, x + 0.22f, kBack + 1.6f, Shade(iron, 1.3f));
        near.Box(x - 0.28f, kBack + 1.6f, x + 0.28f, kBack + 1.72f, Shade(iron, 1.5f));
        near.Ellipse({x, kBack + 1.88f}, {0.16f, 0.16f}, Shade(iron, 1.5f), 16);
    }
    for (float x = -W + s.R(1, 4); x < W; x += s.R(3.5f, 6)) { // tombstones by the path
        const float w = s.R(0.45f, 0.65f), h = s.R(0.6f, 0.95f);
        // A darker slab with a smaller, lighter face moved 0.04 to the right gives the stone
        // thickness. At a width of 0.5 the edge shows 0.085 on the left and only 0.005 on the
        // right.
        near.Arch(x, kBack - 0.15f, w, h, Shade(iron, 1.8f));
        near.Arch(x + 0.04f, kBack - 0.12f, w * 0.82f, h * 0.9f, Shade(iron, 2.2f));
        near.Box(x - w * 0.2f, kBack + h * 0.45f, x + w * 0.2f, kBack + h * 0.5f,
                 Shade(iron, 1.4f));
        near.Box(x - w * 0.15f, kBack + h * 0.3f, x + w * 0.15f, kBack + h * 0.34f,
                 Shade(iron, 1.4f));
    }
    for (float x = -W + s.R(3, 6); x < W; x += s.R(7, 10)) { // a carved pumpkin
        // The pumpkin's parts are placed relative to this centre and drawn from back to front:
        // body, side ribs, stem, then the lit eyes and mouth, which would vanish if the body came
        // after them.
        const Vector2 c{x, kBack + 0.05f};
        near.Glow(c, 0.9f, Alpha(s.st.light, 0.3f), 5);
        near.Ellipse(c, {0.3f, 0.24f}, Color::FromRGB(0xd8661c), 24);
        near.Ellipse({c.x - 0.1f, c.y}, {0.12f, 0.22f}, Color::FromRGB(0xb84f12), 16);
        near.Ellipse({c.x + 0.1f, c.y}, {0.12f, 0.22f}, Color::FromRGB(0xb84f12), 16);
        near.Box(c.x - 0.03f, c.y + 0.2f, c.x + 0.04f, c.y + 0.32f, Color::FromRGB(0x3c5a1c));
        near.Poly(
            {{c.x - 0.17f, c.y + 0.04f}, {c.x - 0.05f, c.y + 0.04f}, {c.x - 0.11f, c.y + 0.13f}},
            Shade(s.st.light, 1.2f));
        near.Poly(
            {{c.x + 0.05f, c.y + 0.04f}, {c.x + 0.17f, c.y + 0.04f}, {c.x + 0.11f, c.y + 0.13f}},
            Shade(s.st.light, 1.2f));
        near.Poly({{c.x - 0.16f, c.y - 0.06f},
                   {c.x + 0.16f, c.y - 0.06f},
                   {c.x + 0.1f, c.y - 0.13f},
                   {c.x, c.y - 0.09f},
                   {c.x - 0.1f, c.y - 0.13f}},
                  Shade(s.st.light, 1.2f));
    }

    Pen g = s.Layer("Street", SortingLayer::Background, 9);
    s.GroundCover(g, kBack);
    g.VBox(-W, kBottom, W, kBack, s.st.ground, s.st.groundDark);
    g.Box(-W, kWalk - 0.06f, W, kWalk + 0.03f, Alpha(s.st.groundLine, 0.35f));
    // The blades belong to the street layer and root just below its upper edge, so they break up
    // the straight line against the scenery. They rise above the area declared opaque, which still
    // ends at kBack.
    for (float x = -W; x < W; x += s.R(0.12f, 0.3f)) { // grass along the far edge
        const float h = s.R(0.08f, 0.22f);
        g.Poly({{x - 0.05f, kBack - 0.02f},
                {x + 0.05f, kBack - 0.02f},
                {x + s.R(-0.05f, 0.05f), kBack + h}},
               Shade(s.st.groundLine, 0.8f));
    }
    for (int i = 0; i < 40; ++i) // pebbles
        g.Ellipse({s.R(-W, W), s.R(-2.3f, -0.2f)}, {s.R(0.03f, 0.09f), s.R(0.02f, 0.05f)},
                  Alpha(s.st.groundLine, s.R(0.15f, 0.35f)), 10);
}

void Desert(Scene& s) {
    const float W = s.halfW;
    Pen far = s.Layer("Far", SortingLayer::Background, 4, s.set.parallaxFar);
    far.Poly(Ridge(s, 1.0f, 0.25f, 4.0f, kWalk, 0.5f), Paint::Solid(s.st.far));
    for (int i = 0; i < 3; ++i) {
        const float x = s.R(-W + 2, W - 2), h = s.R(1.0f, 1.7f), base = 1.0f;
        // The whole face is drawn first, then its right half again in a lighter shade, which gives
        // a lit side without a separate outline for the shadowed one.
        far.Poly({{x - h * 0.95f, base}, {x + h * 0.95f, base}, {x, base + h}}, s.st.far);
        far.Poly({{x, base}, {x + h * 0.95f, base}, {x, base + h}}, Shade(s.st.far, 1.18f));
    }

    Pen mid = s.Layer("Mid", SortingLayer::Background, 6, s.set.parallaxMid);
    // One pyramid from each of three separate ranges, so they spread over the scene instead of
    // landing in one heap. Their heights are fixed and only the positions vary.
    const float px[] = {s.R(-8.0f, -4.0f), s.R(2.5f, 6.0f), s.R(9.0f, 12.0f)};
    const float ph[] = {4.0f, 2.8f, 3.4f};
    for (int i = 0; i < 3; ++i) {
        const float x = px[i], h = ph[i], base = 0.45f;
        mid.Poly({{x - h, base}, {x + h, base}, {x, base + h}}, s.st.mid);
        mid.Poly({{x, base}, {x + h, base}, {x, base + h}}, Mix(s.st.mid, s.st.moonColor, 0.16f));
        for (int k = 1; k < 9; ++k) { // block courses on both faces
            const float y = base + h * static_cast<float>(k) / 9.0f;
            // The sides rise at 45 degrees, so the half width shrinks by as much as the height
            // grows. For h = 4 and k = 3 the line lies 1.333 above the base and reaches 2.667 to
            // each side, ending on the faces' edges.
            const float half = h - (y - base);
            mid.Box(x - half, y - 0.012f, x + half, y + 0.012f, Alpha(Shade(s.st.mid, 0.7f), 0.6f));
        }
        // The bright cap follows the same slope: at 0.92 of the height the half width is 0.08 h.
        mid.Poly(
            {{x - h * 0.08f, base + h * 0.92f}, {x + h * 0.08f, base + h * 0.92f}, {x, base + h}},
            Mix(s.st.mid, s.st.moonColor, 0.45f));
    }
    // Drawn after the pyramids so that the sand buries their feet. The crest stays between 0.48
    // and 0.92, above their base at 0.45.
    mid.Poly(Ridge(s, 0.7f, 0.22f, 2.5f, kWalk, 0.35f), Paint::Solid(Shade(s.st.mid, 0.9f)));
    const float ox = s.R(-1.5f, 1.5f); // an obelisk
    mid.Poly({{ox - 0.22f, 0.7f},
              {ox + 0.22f, 0.7f},
              {ox + 0.14f, 3.2f},
              {ox, 3.5f},
              {ox - 0.14f, 3.2f}},
             Shade(s.st.mid, 0.85f));

    Pen near = s.Layer("Near", SortingLayer::Background, 8, s.set.parallaxNear);
    const Color c = s.st.near;
    for (float x = -W + s.R(1, 3); x < W; x += s.R(5, 8)) { // palms
        const float lean = s.R(-0.6f, 0.6f), h = s.R(2.6f, 3.4f);
        std::vector<Vector2> trunk;
        for (int k = 0; k <= 8; ++k) {
            const float t = static_cast<float>(k) / 8.0f;
            // The sideways lean grows with the square of t, so the trunk leaves the ground upright
            // and bends more towards the crown: with a lean of 0.6 it is 0.15 aside at half
            // height.
            trunk.push_back({x + lean * t * t, kBack - 0.1f + h * t});
        }
        near.Line(trunk, 0.14f, c);
        // Bark rings on the inner trunk points only; the foot and the crown, points 0 and 8, are
        // left out.
        for (int k = 1; k < 8; ++k)
            near.Box(trunk[static_cast<size_t>(k)].x - 0.09f,
                     trunk[static_cast<size_t>(k)].y - 0.02f,
                     trunk[static_cast<size_t>(k)].x + 0.09f,
                     trunk[static_cast<size_t>(k)].y + 0.02f, Shade(c, 1.5f));
        const Vector2 top = trunk.back();
        for (int f = 0; f < 8; ++f) {
            // A frond: a leaf along a drooping arc, widest near its middle.
            const float a = (8.0f + 164.0f * static_cast<float>(f) / 7.0f) * engine::Deg2Rad;
            // Never straight up: a frond that rose and fell back on itself would cross.
            const float cx = std::cos(a);
            // A horizontal part smaller than 0.45 is widened to 0.45 with its sign kept. Of the
            // eight fronds this changes the two at about 78 and 102 degrees, whose cosines are
            // near 0.2 and -0.2. The tiny addition settles a zero cosine to the right.
            const Vector2 dir{std::fabs(cx) < 0.45f ? std::copysign(0.45f, cx + 1e-3f) : cx,
                              std::sin(a) * 0.6f};
            // Flat fronds hang more than steep ones: the one at 8 degrees droops by about 0.89,
            // those closest to upright by about 0.56.
            const float len = s.R(0.9f, 1.25f),
                        droop = 0.55f + 0.4f * (1 - std::fabs(dir.y) / 0.6f);
            std::vector<Vector2> upper, lower;
            for (int k = 0; k <= 8; ++k) {
                const float t = static_cast<float>(k) / 8.0f;
                const Vector2 p = top + dir * (len * t) + Vector2{0, -droop * t * t};
                // The direction of the arc at t, from differentiating the line above: the droop
                // term t * t gives 2 * t. The leaf's width is then laid off at right angles to it,
                // so the leaf keeps its shape where the arc turns down.
                const Vector2 d = (dir * len + Vector2{0, -2 * droop * t}).Normalized();
                const Vector2 n{-d.y, d.x};
                // The width is zero at t = 0 and t = 1, so both leaf edges meet at the root and at
                // the tip; the last factor makes the outer half slimmer.
                const float w = 0.14f * std::sin(engine::PI * t) * (1.0f - 0.35f * t);
                upper.push_back(p + n * w);
                lower.push_back(p - n * (w * 0.7f));
            }
            std::vector<Vector2> leaf(upper.begin(), upper.end());
            // Walks the lower edge back from tip to root. Its first and last points coincide with
            // the upper edge's, since the width is zero there, so they are skipped to avoid
            // doubled corners: 9 + 7 = 16 points.
            for (auto it = lower.rbegin() + 1; it != lower.rend() - 1; ++it)
                leaf.push_back(*it);
            near.Poly(leaf, Paint::Solid(c));
        }
        near.Ellipse(top, {0.16f, 0.12f}, c, 14);
    }
    for (float x = -W + s.R(2, 4); x < W; x += s.R(4, 7)) { // broken columns and stones
        if (s.Chance(0.5f)) {
            const float h = s.R(0.6f, 1.4f);
            near.Box(x - 0.2f, kBack - 0.1f, x + 0.2f, kBack + h, Shade(c, 1.6f));
            // The uneven polygon sits directly on the shaft in the same shade and makes it look
            // broken off. The loop after it adds darker joints every 0.3 up to the shaft's height.
            near.Poly({{x - 0.2f, kBack + h},
                       {x + 0.2f, kBack + h},
                       {x + 0.2f, kBack + h + 0.12f},
                       {x + 0.05f, kBack + h + 0.04f},
                       {x - 0.2f, kBack + h + 0.16f}},
                      Shade(c, 1.6f));
            for (float y = kBack + 0.15f; y < kBack + h; y += 0.3f)
                near.Box(x - 0.2f, y, x + 0.2f, y + 0.025f, Shade(c, 1.2f));
        } else {
            near.Ellipse({x, kBack}, {s.R(0.3f, 0.5f), s.R(0.15f, 0.25f)}, Shade(c, 1.4f), 16);
        }
    }

    Pen g = s.Layer("Street", SortingLayer::Background, 9);
    s.GroundCover(g, kBack);
    g.VBox(-W, kBottom, W, kBack, s.st.ground, s.st.groundDark);
    // Each ripple takes its own wave phase, and the distance to the next is random, so
    // neighbouring lines do not run parallel.
    for (float y = -0.25f; y > -2.5f; y -= s.R(0.35f, 0.5f)) { // wind ripples
        std::vector<Vector2> ripple;
        const float phase = s.R(0, 6.28f);
        for (float x = -W; x <= W; x += 0.5f)
            ripple.push_back({x, y + 0.05f * std::sin(x * 1.3f + phase)});
        g.Line(ripple, 0.035f, Alpha(s.st.groundLine, 0.3f));
    }
    g.Box(-W, kWalk - 0.04f, W, kWalk + 0.02f, Alpha(s.st.groundLine, 0.3f));
}

void Castle(Scene& s) {
    const float W = s.halfW;
    Pen far = s.Layer("Far", SortingLayer::Background, 4, s.set.parallaxFar);
    far.Poly(Ridge(s, 2.0f, 0.8f, 2.2f, kWalk, 0.5f, 0.25f), Paint::Solid(s.st.far));
    for (int i = 0; i < 9; ++i) { // bats across the moon's sky
        // The bats scatter around the moon's position in the style, so they follow it if it is
        // moved. `k` scales one bat, and the outline mirrors left and right about b.x.
        const Vector2 b{s.st.moonPosition.x + s.R(-4.0f, 3.0f),
                        s.st.moonPosition.y + s.R(-1.6f, 1.3f)};
        const float k = s.R(0.12f, 0.22f);
        far.Poly({{b.x, b.y},
                  {b.x - k, b.y + k * 0.5f},
                  {b.x - k * 1.6f, b.y + k * 0.1f},
                  {b.x - k * 1.1f, b.y - k * 0.1f},
                  {b.x - k * 0.5f, b.y - k * 0.15f},
                  {b.x, b.y - k * 0.35f},
                  {b.x + k * 0.5f, b.y - k * 0.15f},
                  {b.x + k * 1.1f, b.y - k * 0.1f},
                  {b.x + k * 1.6f, b.y + k * 0.1f},
                  {b.x + k, b.y + k * 0.5f}},
                 Shade(s.st.near, 0.8f));
    }

    Pen mid = s.Layer("Mid", SortingLayer::Background, 6, s.set.parallaxMid);
    const Color stone = s.st.mid;
    const float cx = s.R(-5.0f, -2.0f);
    std::vector<Vector2> hill;
    for (float x = -W; x <= W + 0.01f; x += 0.5f) {
        const float d = (x - cx) / 6.0f;
        // A bell-shaped hill with its top, 0.6 + 1.7 = 2.3, under the castle. At the ends of the
        // curtain wall, 1.6 from the centre, it is still about 2.18 high, so the walls, which
        // start at 2.1, stand in the ground and do not float.
        hill.push_back({x, 0.6f + 1.7f * std::exp(-d * d)});
    }
    hill.push_back({W, kWalk});
    hill.push_back({-W, kWalk});
    mid.Poly(hill, Paint::Solid(stone));
    const float base = 2.1f;
    // Battlements: teeth 0.13 wide every 0.24. The 0.05 margin stops a tooth from starting right
    // at the wall's end.
    auto crenel = [&](float x0, float x1, float y) {
        for (float x = x0; x < x1 - 0.05f; x += 0.24f)
            mid.Box(x, y, x + 0.13f, y + 0.16f, stone);
    };
    mid.Box(cx - 1.6f, base, cx + 1.6f, base + 1.5f, stone); // curtain wall
    crenel(cx - 1.6f, cx + 1.6f, base + 1.5f);
    mid.Box(cx - 0.55f, base, cx + 0.55f, base + 2.8f, stone); // keep
    crenel(cx - 0.6f, cx + 0.6f, base + 2.8f);
    // Offsets from the castle's centre, widths, and heights above the common base. Roof, pole,
    // flag and window are derived from these, so adding a tower takes one more row.
    const struct {
        float x, w, h;
    } towers[] = {
        {-1.9f, 0.6f, 2.5f}, {1.9f, 0.6f, 2.3f}, {-0.95f, 0.42f, 3.3f}, {0.95f, 0.42f, 3.6f}};
    for (auto& t : towers) {
        const float x = cx + t.x;
        mid.Box(x - t.w * 0.5f, base, x + t.w * 0.5f, base + t.h, stone);
        mid.Poly({{x - t.w * 0.62f, base + t.h},
                  {x + t.w * 0.62f, base + t.h},
                  {x, base + t.h + t.w * 1.6f}},
                 Shade(stone, 0.8f));
        mid.Line({{x, base + t.h + t.w * 1.6f}, {x, base + t.h + t.w * 1.6f + 0.35f}}, 0.025f,
                 stone);
        mid.Poly({{x, base + t.h + t.w * 1.6f + 0.35f},
                  {x + 0.28f, base + t.h + t.w * 1.6f + 0.27f},
                  {x, base + t.h + t.w * 1.6f + 0.2f}},
                 Color::FromRGB(0x8a1020));
        mid.Arch(x, base + t.h * 0.6f, 0.1f, 0.22f, Alpha(s.st.light, 0.9f));
    }
    for (int i = 0; i < 7; ++i)
        mid.Arch(cx + s.R(-1.4f, 1.4f), base + s.R(0.3f, 2.2f), 0.11f, 0.24f,
                 Alpha(s.st.light, s.Chance(0.7f) ? 0.9f : 0.0f));
    mid.Glow({cx, base + 1.2f}, 2.6f, Alpha(s.st.light, 0.12f), 5);
    // Trees whose middle lies within 2.6 of the castle's centre are left out so they don't hide
    // its foot. The height is drawn only for trees that are planted.
    for (float x = -W; x < W; x += s.R(1.5f, 3)) // cypress trees at the hill's foot
        if (std::fabs(x - cx) > 2.6f)
            mid.Ellipse({x, 1.0f}, {0.22f, s.R(0.6f, 1.0f)}, Shade(stone, 0.8f), 16);

    Pen near = s.Layer("Near", SortingLayer::Background, 8, s.set.parallaxNear);
    const Color c = s.st.near;
    for (float x = -W + s.R(1, 3); x < W; x += s.R(5, 7)) { // lantern pillars
        near.Box(x - 0.2f, kBack - 0.1f, x + 0.2f, kBack + 1.7f, Shade(c, 1.4f));
        near.Box(x - 0.26f, kBack + 1.7f, x + 0.26f, kBack + 1.82f, Shade(c, 1.6f));
        near.Round({x, kBack + 2.02f}, {0.22f, 0.3f}, 0.05f, c);
        near.Round({x, kBack + 2.02f}, {0.13f, 0.2f}, 0.04f, Shade(s.st.light, 1.1f));
        near.Poly({{x - 0.16f, kBack + 2.17f}, {x + 0.16f, kBack + 2.17f}, {x, kBack + 2.35f}}, c);
        near.Glow({x, kBack + 2.02f}, 1.0f, Alpha(s.st.light, 0.4f), 6);
    }
    for (float x = -W; x < W; x += s.R(1.2f, 2.4f)) // thorny shrubs
        for (int k = 0; k < 3; ++k)
            near.Ellipse({x + s.R(-0.3f, 0.3f), kBack + s.R(0.0f, 0.2f)},
                         {s.R(0.25f, 0.45f), s.R(0.2f, 0.35f)}, c, 14);

    Pen g = s.Layer("Street", SortingLayer::Background, 9);
    s.GroundCover(g, kBack);
    g.VBox(-W, kBottom, W, kBack, s.st.ground, s.st.groundDark);
    int row = 0;
    // Every other row is shifted by 0.25, half a cobble, as in laid stone. The stones are 0.44
    // wide at a spacing of 0.5, and the jitter of 0.03 either way can just close that 0.06 joint
    // without making neighbours overlap. They grow fainter towards the bottom of the view.
    for (float y = kBack - 0.2f; y > kBottom; y -= 0.32f, ++row) // cobbles
        for (float x = -W + (row % 2) * 0.25f; x < W; x += 0.5f)
            g.Round({x + s.R(-0.03f, 0.03f), y}, {0.44f, 0.26f}, 0.1f,
                    Alpha(Shade(s.st.groundLine, s.R(0.55f, 0.75f)),
                          s.R(0.12f, 0.22f) *
                              (0.4f + 0.6f * engine::Mathf::InverseLerp(kBottom, kBack, y))),
                    2); // hundreds of cobbles: two segments a corner are enough
    g.Box(-W, kWalk - 0.05f, W, kWalk + 0.03f, Alpha(s.st.groundLine, 0.4f));
}

void Forest(Scene& s) {
    const float W = s.halfW;
    Pen far = s.Layer("Far", SortingLayer::Background, 4, s.set.parallaxFar);
    far.Poly(Ridge(s, 1.3f, 0.3f, 3.0f, kWalk, 0.5f), Paint::Solid(s.st.far));
    for (float x = -W; x < W; x += s.R(0.3f, 0.6f))
        Pine(far, x, 1.1f, s.R(1.3f, 2.2f), s.st.far, 0.3f);

    Pen mid = s.Layer("Mid", SortingLayer::Background, 6, s.set.parallaxMid);
    for (float x = -W; x < W; x += s.R(0.7f, 1.3f))
        Pine(mid, x, 0.5f, s.R(2.4f, 3.6f), s.st.mid, 0.3f);
    // A crag, and on it a wolf howling at the moon.
    const float rx = s.st.moonPosition.x - 0.3f;
    // The summit is set from the moon's lower edge, so the wolf on it stands out against the disc:
    // about 1.43 above the summit, its ears reach some 1.08 past that edge. The moon must hang
    // high enough for top - 1.8 to stay above the crag's foot at 0.5, or the outline folds over.
    const float top = s.st.moonPosition.y - s.st.moonRadius - 0.35f;
    const Color crag = Shade(s.st.mid, 0.75f);
    mid.Poly({{rx - 2.2f, 0.5f},
              {rx + 1.8f, 0.5f},
              {rx + 1.2f, top - 1.3f},
              {rx + 0.6f, top - 0.2f},
              {rx - 0.1f, top},
              {rx - 0.7f, top - 0.5f},
              {rx - 1.3f, top - 1.8f}},
             crag);
    const float k = 1.35f;
    // The wolf's origin is 0.08 below the summit, so its paws sink into the rock. Both use the
    // same colour and read as one silhouette.
    const Vector2 o{rx - 0.5f, top - 0.08f};
    std::vector<Vector2> wolf;
    // Outline points in the wolf's own units, with the paws at y = 0. They are listed in order
    // round the body, since the polygon joins them as they come; scaling by k and moving by `o`
    // happens afterwards.
    for (Vector2 p : {Vector2{0, 0},          Vector2{0.55f, 0},     Vector2{0.56f, 0.07f},
                      Vector2{0.46f, 0.1f},   Vector2{0.5f, 0.45f},  Vector2{0.58f, 0.7f},
                      Vector2{0.72f, 0.93f},  Vector2{0.8f, 1.03f},  Vector2{0.66f, 1.03f},
                      Vector2{0.57f, 1.0f},   Vector2{0.52f, 1.12f}, Vector2{0.47f, 0.99f},
                      Vector2{0.41f, 1.08f},  Vector2{0.37f, 0.9f},  Vector2{0.29f, 0.7f},
                      Vector2{0.12f, 0.52f},  Vector2{0.01f, 0.3f},  Vector2{-0.2f, 0.12f},
                      Vector2{-0.32f, 0.03f}, Vector2{-0.06f, 0.05f}})
        wolf.push_back(o + p * k);
    mid.Poly(wolf, Paint::Solid(crag));

    Pen near = s.Layer("Near", SortingLayer::Background, 8, s.set.parallaxNear);
    const Color c = s.st.near;
    for (float x = -W + s.R(0, 2); x < W; x += s.R(3.5f, 5.5f)) { // big trunks
        // The `continue` still runs the loop's step, so the walk goes on to the next place. A
        // skipped trunk takes none of the draws below, so moving the moon can also change the
        // trunks that follow.
        if (std::fabs(x - s.st.moonPosition.x) < s.st.moonRadius + 0.8f)
            continue; // keep the moon in sight
        const float w = s.R(0.35f, 0.6f);
        near.Poly({{x - w, kBack - 0.15f},
                   {x + w, kBack - 0.15f},
                   {x + w * 0.55f, kBack + 0.5f},
                   {x + w * 0.5f, kTop},
                   {x - w * 0.5f, kTop},
                   {x - w * 0.55f, kBack + 0.5f}},
                  c);
        // `side` multiplies the horizontal offsets of the branch and its needles, so one set of
        // points serves both left and right. The offsets also scale with `w`: thicker trunks get
        // longer branches.
        const float side = s.Chance(0.5f) ? 1.0f : -1.0f, by = kBack + s.R(2.6f, 3.6f);
        near.Line({{x + side * w * 0.45f, by},
                   {x + side * w * 1.6f, by + 0.45f},
                   {x + side * w * 2.6f, by + 0.5f}},
                  0.1f, c);
        near.Line({{x + side * w * 1.6f, by + 0.45f}, {x + side * w * 2.0f, by + 0.9f}}, 0.05f, c);
        for (int k = 0; k < 3; ++k) // a tuft of needles at the branch's end
            near.Ellipse({x + side * w * (2.4f + 0.2f * static_cast<float>(k)),
                          by + 0.5f + s.R(-0.1f, 0.1f)},
                         {0.32f, 0.14f}, c, 12);
    }
    for (float x = -W; x < W; x += s.R(0.8f, 1.6f)) // bushes
        for (int k = 0; k < 3; ++k)
            near.Ellipse({x + s.R(-0.35f, 0.35f), kBack + s.R(0.05f, 0.25f)},
                         {s.R(0.3f, 0.5f), s.R(0.22f, 0.4f)}, Shade(c, 1.25f), 16);
    for (float x = -W + s.R(2, 4); x < W; x += s.R(5, 8)) { // eyes in the bushes
        const float y = kBack + s.R(0.15f, 0.35f);
        // A pair of eyes 0.16 apart at one height; x and y are drawn outside this loop so that
        // both belong to the same creature.
        for (float dx : {-0.08f, 0.08f}) {
            near.Glow({x + dx, y}, 0.09f, Alpha(s.st.light, 0.6f), 3);
            near.Ellipse({x + dx, y}, {0.035f, 0.022f}, Shade(s.st.light, 1.2f), 10);
        }
    }

    Pen g = s.Layer("Street", SortingLayer::Background, 9);
    s.GroundCover(g, kBack);
    g.VBox(-W, kBottom, W, kBack, s.st.ground, s.st.groundDark);
    for (int i = 0; i < 70; ++i) // fallen needles and leaves
        g.Ellipse({s.R(-W, W), s.R(-2.4f, -0.1f)}, {s.R(0.04f, 0.1f), s.R(0.015f, 0.035f)},
                  Alpha(Shade(s.st.groundLine, s.R(0.6f, 1.1f)), s.R(0.2f, 0.45f)), 8);
    for (float x = -W + s.R(1, 3); x < W; x += s.R(3, 6)) { // toadstools by the verge
        const float y = kBack - s.R(0.05f, 0.15f), h = s.R(0.12f, 0.22f);
        g.Box(x - 0.025f, y, x + 0.025f, y + h, Color::FromRGB(0xd8d0b8));
        // The cap is a full ellipse centred on the top of the stem, so its lower half covers the
        // stem's end. The gradient runs mostly over the upper half, leaving the underside dark.
        g.r->AddEllipse({x, y + h}, {0.1f, 0.07f},
                        Paint::Linear({0, y + h + 0.07f}, {0, y + h - 0.02f},
                                      Color::FromRGB(0xd03a2a), Color::FromRGB(0x7a1a14)),
                        16);
        g.Ellipse({x - 0.03f, y + h + 0.03f}, {0.015f, 0.012f}, Color::FromRGB(0xf0e8d8), 8);
        g.Ellipse({x + 0.04f, y + h + 0.01f}, {0.012f, 0.01f}, Color::FromRGB(0xf0e8d8), 8);
    }
    for (float x = -W; x < W; x += s.R(0.1f, 0.25f)) {
        const float h = s.R(0.1f, 0.28f);
        g.Poly({{x - 0.06f, kBack - 0.05f},
                {x + 0.06f, kBack - 0.05f},
                {x + s.R(-0.08f, 0.08f), kBack + h}},
               Shade(s.st.groundLine, 0.7f));
    }
    for (int i = 0; i < 10; ++i) { // roots across the path
        const float x = s.R(-W, W), y = s.R(-2.2f, -0.3f);
        g.Line({{x - 0.6f, y}, {x - 0.2f, y + 0.06f}, {x + 0.3f, y - 0.03f}, {x + 0.7f, y + 0.02f}},
               0.05f, Alpha(s.st.groundLine, 0.25f));
    }
    g.Box(-W, kWalk - 0.05f, W, kWalk + 0.03f, Alpha(s.st.groundLine, 0.3f));
}

void Crypt(Scene& s) {
    const float W = s.halfW;
    Pen far = s.Layer("Far", SortingLayer::Background, 4, s.set.parallaxFar);
    far.Poly(Ridge(s, 1.2f, 0.2f, 3.5f, kWalk, 0.5f), Paint::Solid(s.st.far));
    const float ax = s.R(-7.0f, -3.0f); // a ruined abbey
    far.Poly({{ax - 2.4f, 1.2f},
              {ax + 2.4f, 1.2f},
              {ax + 2.4f, 3.0f},
              {ax + 1.7f, 3.4f},
              {ax + 1.1f, 2.9f},
              {ax + 0.4f, 3.8f},
              {ax - 0.6f, 3.6f},
              {ax - 1.3f, 4.4f},
              {ax - 2.4f, 4.0f}},
             s.st.far);
    // The windows are painted in the sky's lower colour over the wall, which makes them look like
    // openings; nothing is cut out of the polygon. The loop places five of them, from -1.9 to 1.3
    // around the centre.
    for (float x = ax - 1.9f; x < ax + 2.0f; x += 0.8f)
        far.Arch(x, 1.9f, 0.34f, 1.0f, Alpha(s.st.skyBottom, 0.9f));
    far.Ellipse({ax - 1.0f, 3.5f}, {0.25f, 0.25f}, Alpha(s.st.skyBottom, 0.9f), 20);

    Pen mid = s.Layer("Mid", SortingLayer::Background, 6, s.set.parallaxMid);
    const Color stone = s.st.mid;
    mid.Poly(Ridge(s, 0.75f, 0.15f, 2.0f, kWalk, 0.4f), Paint::Solid(stone));
    for (float x = -W + s.R(1, 3); x < W; x += s.R(5.5f, 8)) { // mausoleums
        const float w = s.R(1.6f, 2.2f), h = s.R(1.4f, 1.9f), b = 0.7f;
        mid.Box(x - w * 0.5f, b, x + w * 0.5f, b + h, stone);
        mid.Box(x - w * 0.56f, b + h, x + w * 0.56f, b + h + 0.12f, Shade(stone, 1.3f));
        mid.Poly(
            {{x - w * 0.56f, b + h + 0.12f}, {x + w * 0.56f, b + h + 0.12f}, {x, b + h + 0.7f}},
            stone);
        // Columns at fixed shares of the width, two on each side, which leaves the middle free for
        // the door whatever the size.
        for (float k : {-0.38f, -0.22f, 0.22f, 0.38f})
            mid.Box(x + w * k - 0.05f, b, x + w * k + 0.05f, b + h, Shade(stone, 1.25f));
        mid.Arch(x, b, w * 0.3f, h * 0.72f, Alpha(s.st.light, 0.55f));
        mid.Glow({x, b + h * 0.3f}, 1.2f, Alpha(s.st.light, 0.2f), 5);
        // The skull sits inside the gable, which spans 0.12 to 0.7 above the wall. The eye sockets
        // use the wall's own colour over the paler bone and so look like holes.
        const Vector2 sk{x, b + h + 0.34f}; // a skull over the door
        mid.Ellipse(sk, {0.14f, 0.13f}, Shade(stone, 1.8f), 16);
        mid.Box(sk.x - 0.07f, sk.y - 0.17f, sk.x + 0.07f, sk.y - 0.06f, Shade(stone, 1.8f));
        mid.Ellipse({sk.x - 0.055f, sk.y - 0.01f}, {0.035f, 0.04f}, stone, 10);
        mid.Ellipse({sk.x + 0.055f, sk.y - 0.01f}, {0.035f, 0.04f}, stone, 10);
    }

    Pen near = s.Layer("Near", SortingLayer::Background, 8, s.set.parallaxNear);
    const Color c = s.st.near;
    const Color bone = Mix(s.st.groundLine, Color::white(), 0.2f);
    for (float x = -W + s.R(0.5f, 2); x < W; x += s.R(3.0f, 5.0f)) {
        // One number decides among three pieces, so the limits are cumulative: 35% pillars, 35%
        // candles and the remaining 30% skulls. Widening one share takes from the next.
        const float pick = s.rng.value();
        if (pick < 0.35f) { // broken pillar
            const float h = s.R(1.0f, 2.2f);
            near.Box(x - 0.22f, kBack - 0.1f, x + 0.22f, kBack + h, Shade(c, 1.5f));
            near.Box(x - 0.3f, kBack - 0.1f, x + 0.3f, kBack + 0.12f, Shade(c, 1.7f));
            near.Poly({{x - 0.22f, kBack + h},
                       {x + 0.22f, kBack + h},
                       {x + 0.22f, kBack + h + 0.2f},
                       {x, kBack + h + 0.05f},
                       {x - 0.1f, kBack + h + 0.25f},
                       {x - 0.22f, kBack + h + 0.1f}},
                      Shade(c, 1.5f));
            // Three grooves, at -0.12, 0 and 0.12. The limit of 0.15 leaves room for rounding in
            // the repeated additions.
            for (float dx = -0.12f; dx < 0.15f; dx += 0.12f)
                near.Box(x + dx - 0.015f, kBack + 0.15f, x + dx + 0.015f, kBack + h,
                         Shade(c, 1.2f));
        } else if (pick < 0.7f) { // candles
            for (int k = 0; k < 3; ++k) {
                const float cxk = x + static_cast<float>(k) * 0.18f, h = s.R(0.2f, 0.45f);
                near.Box(cxk - 0.04f, kBack - 0.05f, cxk + 0.04f, kBack + h, bone);
                near.Ellipse({cxk, kBack + h + 0.07f}, {0.03f, 0.07f}, Shade(s.st.light, 1.25f),
                             10);
                near.Glow({cxk, kBack + h + 0.07f}, 0.45f, Alpha(s.st.light, 0.3f), 4);
            }
        } else { // a skull on a stake
            near.Box(x - 0.03f, kBack - 0.1f, x + 0.03f, kBack + 1.2f, c);
            near.Ellipse({x, kBack + 1.33f}, {0.17f, 0.16f}, bone, 18);
            near.Box(x - 0.09f, kBack + 1.1f, x + 0.09f, kBack + 1.22f, bone);
            near.Ellipse({x - 0.065f, kBack + 1.32f}, {0.045f, 0.05f}, c, 10);
            near.Ellipse({x + 0.065f, kBack + 1.32f}, {0.045f, 0.05f}, c, 10);
        }
    }

    Pen g = s.Layer("Street", SortingLayer::Background, 9);
    s.GroundCover(g, kBack);
    g.VBox(-W, kBottom, W, kBack, s.st.ground, s.st.groundDark);
    int row = 0;
    // Slabs of 1.12 by 0.55 on a grid of 1.2 by 0.62 leave joints of 0.08 and 0.07, with every
    // other row shifted by half a slab. About a quarter of them get a crack.
    for (float y = kBack - 0.3f; y > kBottom; y -= 0.62f, ++row) // flagstones
        for (float x = -W + (row % 2) * 0.6f; x < W; x += 1.2f) {
            g.Round({x, y}, {1.12f, 0.55f}, 0.06f,
                    Alpha(Shade(s.st.groundLine, s.R(0.7f, 1.0f)), 0.22f));
            if (s.Chance(0.25f))
                g.Line({{x - 0.3f, y + 0.2f},
                        {x - 0.1f, y},
                        {x + 0.05f, y + 0.05f},
                        {x + 0.25f, y - 0.2f}},
                       0.025f, Alpha(s.st.groundDark, 0.6f));
        }
    for (int i = 0; i < 6; ++i) { // scattered bones
        // `a` is the bone's slope: the ends are raised and lowered by a times their distance from
        // the middle. The knobs at 0.19 use the same rule, so they stay on the tilted line.
        const float x = s.R(-W, W), y = s.R(-2.2f, -0.4f), a = s.R(-0.3f, 0.3f);
        g.Line({{x - 0.18f, y - a * 0.18f}, {x + 0.18f, y + a * 0.18f}}, 0.05f, Alpha(bone, 0.6f));
        g.Ellipse({x - 0.19f, y - a * 0.19f}, {0.045f, 0.045f}, Alpha(bone, 0.6f), 10);
        g.Ellipse({x + 0.19f, y + a * 0.19f}, {0.045f, 0.045f}, Alpha(bone, 0.6f), 10);
    }
    g.Box(-W, kWalk - 0.05f, W, kWalk + 0.03f, Alpha(s.st.groundLine, 0.3f));
}

void Laboratory(Scene& s) {
    const float W = s.halfW;
    Pen far = s.Layer("Far", SortingLayer::Background, 4, s.set.parallaxFar);
    far.Poly(Ridge(s, 1.5f, 0.7f, 1.8f, kWalk, 0.45f, 0.2f), Paint::Solid(s.st.far));
    { // a bolt frozen in the storm
        const float bx = s.R(3.0f, 8.0f);
        std::vector<Vector2> bolt{{bx, 7.8f},        {bx - 0.3f, 6.9f}, {bx + 0.1f, 6.6f},
                                  {bx - 0.4f, 5.6f}, {bx - 0.1f, 5.4f}, {bx - 0.6f, 4.3f}};
        far.Glow({bx - 0.25f, 6.0f}, 2.2f, Alpha(s.st.light, 0.18f), 5, 1.3f);
        // The same points are drawn twice, first wide and faint, then thin and bright, which gives
        // the bolt a glowing edge around a sharp core.
        far.Line(bolt, 0.14f, Alpha(s.st.light, 0.35f));
        far.Line(bolt, 0.05f, Shade(s.st.light, 1.3f));
    }

    Pen mid = s.Layer("Mid", SortingLayer::Background, 6, s.set.parallaxMid);
    const Color m = s.st.mid;
    const float lx = s.R(-6.0f, -3.0f);
    mid.Poly({{lx - 3.5f, kWalk},
              {lx + 3.0f, kWalk},
              {lx + 2.4f, 1.4f},
              {lx + 1.5f, 1.9f},
              {lx - 1.8f, 1.9f},
              {lx - 2.8f, 1.2f}},
             m);
    mid.Box(lx - 1.6f, 1.9f, lx + 1.4f, 3.3f, m); // the hall
    mid.Box(lx - 0.5f, 1.9f, lx + 0.3f, 5.3f, m); // the tower
    mid.Ellipse({lx - 0.1f, 5.3f}, {0.55f, 0.45f}, m, 24);
    mid.Box(lx - 0.13f, 5.6f, lx - 0.07f, 6.7f, m); // its lightning rod
    mid.Ellipse({lx - 0.1f, 6.75f}, {0.09f, 0.09f}, Shade(s.st.light, 1.2f), 12);
    mid.Glow({lx - 0.1f, 6.75f}, 0.8f, Alpha(s.st.light, 0.45f), 5);
    mid.Box(lx + 0.9f, 3.3f, lx + 1.15f, 4.1f, m); // chimney
    for (float x = lx - 1.4f; x < lx + 1.3f; x += 0.45f)
        if (x < lx - 0.6f || x > lx + 0.4f)
            mid.Box(x, 2.4f, x + 0.22f, 2.85f, Alpha(s.st.light, s.Chance(0.8f) ? 0.85f : 0.1f));
    for (float y = 2.4f; y < 5.0f; y += 0.6f)
        mid.Arch(lx - 0.1f, y, 0.2f, 0.38f, Alpha(s.st.light, 0.9f));
    mid.Glow({lx - 0.1f, 3.4f}, 2.6f, Alpha(s.st.light, 0.12f), 5);
    for (float x = -W; x < W; x += s.R(1.2f, 2.0f)) // factory sheds and pipes far off
        if (x > lx + 3.2f || x < lx - 3.8f) {
            const float h = s.R(0.7f, 1.5f);
            mid.Box(x, 0.5f, x + s.R(0.9f, 1.5f), 0.5f + h, m);
            if (s.Chance(0.4f))
                mid.Box(x + 0.2f, 0.5f + h, x + 0.35f, 0.5f + h + 0.7f, m);
        }

    Pen near = s.Layer("Near", SortingLayer::Background, 8, s.set.parallaxNear);
    const Color c = s.st.near;
    // A third of the way from the style's own near colour to brass, so the metal still fits the
    // scene's darkness.
    const Color brass = Mix(c, Color::FromRGB(0xb08a4a), 0.35f);
    for (float x = -W + s.R(1, 3); x < W; x += s.R(5.5f, 7.5f)) { // tesla coils
        near.Box(x - 0.3f, kBack - 0.1f, x + 0.3f, kBack + 0.3f, c);
        near.Box(x - 0.08f, kBack + 0.3f, x + 0.08f, kBack + 1.9f, brass);
        for (float y = kBack + 0.45f; y < kBack + 1.8f; y += 0.16f)
            near.Round({x, y}, {0.34f, 0.07f}, 0.03f, Shade(brass, 1.2f));
        near.Ellipse({x, kBack + 2.1f}, {0.28f, 0.28f}, Shade(brass, 1.3f), 24);
        near.Glow({x, kBack + 2.1f}, 1.2f, Alpha(s.st.light, 0.35f), 6);
        near.Line({{x + 0.2f, kBack + 2.2f},
                   {x + 0.5f, kBack + 2.45f},
                   {x + 0.45f, kBack + 2.6f},
                   {x + 0.8f, kBack + 2.9f}},
                  0.03f, Shade(s.st.light, 1.3f));
    }
    for (float x = -W + s.R(3, 5); x < W; x += s.R(5, 8)) { // a tank of glowing brew
        // From back to front: dark casing, translucent brew, bubbles. The inner box is smaller on
        // all sides, so the casing is left as a frame.
        near.Round({x, kBack + 0.6f}, {0.7f, 1.3f}, 0.3f, c);
        near.Round({x, kBack + 0.5f}, {0.5f, 0.9f}, 0.2f, Alpha(s.st.light, 0.55f));
        near.Glow({x, kBack + 0.5f}, 1.0f, Alpha(s.st.light, 0.2f), 5);
        for (int k = 0; k < 3; ++k)
            near.Ellipse({x + s.R(-0.15f, 0.15f), kBack + s.R(0.2f, 0.8f)}, {0.04f, 0.04f},
                         Alpha(Color::white(), 0.6f), 8);
        near.Line({{x + 0.35f, kBack + 1.0f}, {x + 0.8f, kBack + 1.0f}, {x + 0.8f, kBack - 0.1f}},
                  0.08f, brass);
    }

    Pen g = s.Layer("Street", SortingLayer::Background, 9);
    s.GroundCover(g, kBack);
    g.VBox(-W, kBottom, W, kBack, s.st.ground, s.st.groundDark);
    for (float x = -W; x < W; x += 1.5f) { // floor plates and rivets
        g.Box(x, kBottom, x + 0.03f, kWalk - 0.2f, Alpha(s.st.groundDark, 0.8f));
        for (float y = -0.4f; y > kBottom; y -= 0.7f) {
            // The plates are 1.5 wide, so rivets at 0.15 and 1.35 lie 0.15 from the seam on either
            // side.
            g.Ellipse({x + 0.15f, y}, {0.03f, 0.03f}, Alpha(s.st.groundLine, 0.4f), 8);
            g.Ellipse({x + 1.35f, y}, {0.03f, 0.03f}, Alpha(s.st.groundLine, 0.4f), 8);
        }
    }
    for (float x = -W; x < W; x += 0.5f) // hazard stripes along the edge
        g.Poly(
            {{x, kWalk - 0.2f}, {x + 0.25f, kWalk - 0.2f}, {x + 0.4f, kWalk}, {x + 0.15f, kWalk}},
            Alpha(Color::FromRGB(0xe0b02a), 0.75f));
    g.Box(-W, kWalk - 0.24f, W, kWalk - 0.2f, Alpha(s.st.groundDark, 0.9f));
}

} // namespace

// Returns the root under which the layers, bands and lights hang, so the whole background can be
// handled through that one object. The settings are only needed during the call by the Scene
// itself.
GameObject* BuildBackdrop(engine::Engine& e, const BackgroundSettings& settings,
                          BackgroundTypes type) {
    const BackgroundStyle& st = settings.Of(type);
    GameObject* root = e.CreateObject("Background " + std::string(BackgroundTypeName(type)));
    // Values follow the order of Scene's fields. The generator starts from the style's seed, so a
    // style's layout is set by its data and not by the moment it is built.
    Scene s{e, root, settings, st, engine::Random(st.seed), settings.width * 0.5f};
    // The sky's stars draw random numbers before the theme does, so changing a style's star count
    // also rearranges its buildings, trees or stones. The moon and clouds use none.
    Sky(s);
    Moon(s);
    Clouds(s);
    // There is no default: a theme without a case here would show only the sky, moon, clouds, fog
    // and vignette. A new theme needs its own painter and a case.
    switch (st.theme) {
    case BackdropTheme::City:
        City(s);
        break;
    case BackdropTheme::Graveyard:
        Graveyard(s);
        break;
    case BackdropTheme::Desert:
        Desert(s);
        break;
    case BackdropTheme::Castle:
        Castle(s);
        break;
    case BackdropTheme::Forest:
        Forest(s);
        break;
    case BackdropTheme::Crypt:
        Crypt(s);
        break;
    case BackdropTheme::Laboratory:
        Laboratory(s);
        break;
    }
    FogLayers(s);
    Vignette(s);
    return root;
}

} // namespace game
