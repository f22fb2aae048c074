/*
 * Builds a self-contained shooting range: a painted night street, a floor with two end walls, a
 * player with the weapon set, four dummies and the run HUD. BuildPracticeRange creates the pieces
 * in dependency order between BeginBuild and EndBuild, then hands the player to RangeControls.
 * From there RangeControls drives the scene each frame, turning number keys, the timed demo or a
 * requested pose into calls on the player. The dummies run on their own, taking damage through the
 * entity interface and animating their fall and recovery. The demo schedule is a pure function of
 * time, so it needs no stored turn counter.
 */
#include "scenes/PracticeRange.h"

#include "engine/Hash.h"
#include "engine/Summary.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/battlefield/BackgroundManager.h"
#include "game/battlefield/Battlefield.h"
#include "game/battlefield/TrailManager.h"
#include "game/hud/RunHud.h"
#include "game/hud/UIController.h"
#include "game/player/ArmsTemplates.h"
#include "game/player/PickButton.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/sound/SoundController.h"
#include "game/weapons/ArmsData.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponAnimations.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStats.h"
#include "scenes/Launch.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace scenes {

using namespace engine;
using game::PlayerBehaviour;
using game::WeaponTypes;

namespace {

// Centre of each end wall, left and right of zero. The colliders are 0.4 wide, so the walkable
// street ends at 8.35 on either side.
constexpr float kWallX = 8.55f;
// Seconds each weapon stays in hand during the demo; PracticeDemoAt divides the elapsed time by
// this.
constexpr double kDemoTurn = 3.0;

Color C(uint32_t rgb, float a = 1) {
    return Color::FromRGB(rgb, a);
}

// A cheap deterministic scatter for the backdrop (stars, windows).
float Hash01(int i) {
    // Unsigned arithmetic makes the overflow wrap in a defined way, and negative indices (the
    // tombstones pass some) convert cleanly too. The low 16 bits are scaled to 0 to 1 with both
    // ends possible. Equal indices give equal values, so the scenery looks the same on each run.
    uint32_t x = static_cast<uint32_t>(i) * 2654435761u + 0x9e3779b9u;
    x ^= x >> 15;
    x *= 0x2c1b3c6du;
    x ^= x >> 12;
    return static_cast<float>(x & 0xffff) / 65535.0f;
}

// Gives a group of shapes its own object and renderer, so that whole groups stack by sortingOrder.
// Shapes inside one group stack by the order in which they are added, which is why the painting
// code below adds back parts first.
ShapeRenderer* Layer(Engine& e, const char* name, int order,
                     SortingLayer layer = SortingLayer::Background) {
    GameObject* go = e.CreateObject(name);
    auto* s = go->AddComponent<ShapeRenderer>();
    s->sortingLayer = layer;
    s->sortingOrder = order;
    return s;
}

// ------------------------------------------------------------------ backdrop

// Wide enough for a 21:9 phone at the camera's height (the view is ±11.7 there).
constexpr float kBackdropWidth = 26;

// Paints the scene from back to front with orders 0 to 11 in the background sorting layer. Nothing
// here has a collider; the surfaces that stop the player come from BuildBounds, so moving the
// painted street does not move the floor.
void BuildBackdrop(Engine& e) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 3.0f, -10});
    auto* camera = cam->AddComponent<Camera>();
    // This is half the view height. With the camera at y 3 the view runs from -2 to 8, which the
    // sky, street and road have to cover.
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = C(0x0b0f2a);
    // A phone wider than 16:9 sees more of the range at its sides, not black bars.
    camera->extendBeyondCanvas = true;

    // Two gradients make up the sky. The upper box spans y 1.5 to 8.5 and the lower one -1 to 2;
    // the upper ends in the colour the lower begins with, and the half unit of overlap leaves no
    // gap between them.
    ShapeRenderer* sky = Layer(e, "Sky", 0);
    sky->AddRoundedBox({0, 5.0f}, {kBackdropWidth, 7}, 0,
                       Paint::Linear({0, 8.5f}, {0, 1.5f}, C(0x0a0d26), C(0x2d2557)));
    sky->AddRoundedBox({0, 0.5f}, {kBackdropWidth, 3}, 0,
                       Paint::Linear({0, 2.0f}, {0, -1.0f}, C(0x2d2557), C(0x5a3468)));
    for (int i = 0; i < 90; ++i) {
        // Each star draws from three consecutive hash indices for x, y and radius, so no two stars
        // share a value. Its opacity uses i + 500, beyond the highest of those indices (89 * 3 + 2
        // = 269), which keeps brightness independent of position.
        const float x = (Hash01(i * 3) - 0.5f) * (kBackdropWidth - 1);
        const float y = 3.2f + 5 * Hash01(i * 3 + 1);
        const float r = 0.015f + 0.035f * Hash01(i * 3 + 2);
        sky->AddEllipse({x, y}, {r, r}, Paint::Solid(C(0xfff6d8, 0.5f + 0.5f * Hash01(i + 500))),
                        8);
    }

    // The moon ("luna") with its halo and craters.
    ShapeRenderer* luna = Layer(e, "luna", 1);
    const Vector2 m{5.9f, 6.2f};
    // The two faint halo discs go in first so that the solid disc covers their middle and just the
    // outer glow remains.
    luna->AddEllipse(m, {2.3f, 2.3f}, Paint::Solid(C(0xf6eec8, 0.06f)));
    luna->AddEllipse(m, {1.6f, 1.6f}, Paint::Solid(C(0xf6eec8, 0.1f)));
    luna->AddEllipse(
        m, {1.05f, 1.05f},
        Paint::Linear({m.x - 1, m.y + 1}, {m.x + 1, m.y - 1}, C(0xfffbe6), C(0xe8d9a4)));
    luna->AddEllipse({m.x - 0.35f, m.y + 0.25f}, {0.22f, 0.2f}, Paint::Solid(C(0xdccb92, 0.7f)));
    luna->AddEllipse({m.x + 0.3f, m.y - 0.3f}, {0.3f, 0.26f}, Paint::Solid(C(0xdccb92, 0.6f)));
    luna->AddEllipse({m.x + 0.4f, m.y + 0.45f}, {0.12f, 0.1f}, Paint::Solid(C(0xdccb92, 0.6f)));
    // Clouds drifting over it.
    ShapeRenderer* clouds = Layer(e, "Clouds", 2);
    // Order 2 puts the clouds above the moon's order 1. The first cloud, at x 4.6 and 2.6 wide,
    // reaches to 5.9 and so crosses the left half of the moon.
    for (const Vector2 c : {Vector2{4.6f, 5.7f}, Vector2{-3.5f, 6.8f}, Vector2{7.4f, 6.9f}}) {
        clouds->AddRoundedBox(c, {2.6f, 0.36f}, 0.18f, Paint::Solid(C(0x241d45, 0.85f)));
        clouds->AddEllipse({c.x - 0.4f, c.y + 0.18f}, {0.6f, 0.3f},
                           Paint::Solid(C(0x241d45, 0.85f)));
        clouds->AddEllipse({c.x + 0.5f, c.y + 0.12f}, {0.5f, 0.25f},
                           Paint::Solid(C(0x241d45, 0.85f)));
    }

    ShapeRenderer* hills = Layer(e, "Hills", 3);
    // The outline starts and ends at y 0 to close the silhouette along the bottom; the pavement,
    // drawn later, hides that edge.
    const Vector2 far[] = {{-13, 0},      {-13, 2.2f},  {-10, 2.6f}, {-7.5f, 3.3f}, {-5, 2.5f},
                           {-2.5f, 3.0f}, {0.5f, 2.2f}, {3, 2.9f},   {6, 2.3f},     {8, 2.8f},
                           {10, 2.4f},    {13, 2.9f},   {13, 0}};
    hills->AddPolygon(far, Paint::Solid(C(0x2a2150)));

    // Houses on the hill, a few windows lit.
    ShapeRenderer* town = Layer(e, "Town", 4);
    // Each row is centre x, width and wall height. The first house has walls from x -9.05 to
    // -7.55, eaves at y 0.4 + 1.6 = 2.0 and a roof peak at 2.0 + 1.5 * 0.45 = 2.675.
    const float houses[][3] = {{-8.3f, 1.5f, 1.6f}, {-6.6f, 1.2f, 2.1f}, {-4.7f, 1.7f, 1.4f},
                               {2.4f, 1.3f, 1.8f},  {4.2f, 1.9f, 1.5f},  {6.4f, 1.4f, 2.2f},
                               {8.3f, 1.2f, 1.6f}};
    // Counts windows across the whole town rather than per house, so that each of the 28 windows
    // gets its own hash index and the lit pattern does not repeat from house to house.
    int w = 0;
    for (const auto& h : houses) {
        const float x = h[0], wdt = h[1], hgt = h[2];
        const Vector2 body[] = {{x - wdt / 2, 0.4f},
                                {x + wdt / 2, 0.4f},
                                {x + wdt / 2, 0.4f + hgt},
                                {x, 0.4f + hgt + wdt * 0.45f},
                                {x - wdt / 2, 0.4f + hgt}};
        town->AddPolygon(body, Paint::Solid(C(0x1a1533)));
        town->AddRoundedBox({x + wdt * 0.25f, 0.4f + hgt + wdt * 0.3f}, {0.16f, 0.45f}, 0,
                            Paint::Solid(C(0x1a1533)));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                // A hash above 0.45 lights the window, so a little over half are expected to be
                // lit. Changing the order of houses or windows changes which ones.
                const bool lit = Hash01(++w * 7) > 0.45f;
                const Vector2 p{x - wdt * 0.22f + c * wdt * 0.44f, 0.9f + r * 0.55f};
                town->AddRoundedBox(p, {0.24f, 0.3f}, 0.03f,
                                    Paint::Solid(lit ? C(0xffd36b) : C(0x2c2450)));
                if (lit)
                    town->AddEllipse(p, {0.3f, 0.32f}, Paint::Solid(C(0xffd36b, 0.12f)));
            }
    }

    // A graveyard behind the fence: tombstones, crosses and a dead tree.
    ShapeRenderer* yard = Layer(e, "Graveyard", 5);
    const Color stone = C(0x3b3560);
    const Color stoneDark = C(0x2a2548);
    for (const float x : {-7.6f, -5.4f, -3.1f, -1.2f, 0.9f, 3.3f, 5.2f, 7.1f}) {
        // Scale from 0.75 to 1.1. The shapes below tie their centre height to s, so growing a
        // grave raises its top while its foot stays near y 0.5.
        const float s = 0.75f + 0.35f * Hash01(static_cast<int>(x * 10) + 99);
        // A second hash index, separate from the one for size, picks a rounded tombstone or a
        // cross.
        if (Hash01(static_cast<int>(x * 13)) > 0.4f) {
            yard->AddRoundedBox({x, 0.55f + 0.32f * s}, {0.5f * s, 0.75f * s}, 0.22f * s,
                                Paint::Linear({x, 1.3f}, {x, 0.4f}, stone, stoneDark));
            const Vector2 crack[] = {{x - 0.05f, 0.95f * s + 0.3f},
                                     {x + 0.04f, 0.8f * s + 0.3f},
                                     {x - 0.02f, 0.7f * s + 0.3f}};
            yard->AddLineStrip(crack, 0.02f, Paint::Solid(C(0x1a1533)));
        } else {
            // Centre 0.45 + 0.5 * s with height s keeps the foot of the cross at exactly 0.45 for
            // any scale.
            yard->AddRoundedBox({x, 0.45f + 0.5f * s}, {0.11f, 1.0f * s}, 0.02f,
                                Paint::Solid(stone));
            yard->AddRoundedBox({x, 0.45f + 0.72f * s}, {0.5f * s, 0.11f}, 0.02f,
                                Paint::Solid(stone));
        }
    }
    const Vector2 trunk[] = {{-2.35f, 0.4f}, {-2.1f, 0.4f},  {-2.15f, 2.0f},
                             {-1.6f, 2.8f},  {-1.7f, 2.9f},  {-2.25f, 2.2f},
                             {-2.5f, 3.1f},  {-2.62f, 3.0f}, {-2.38f, 2.0f}};
    yard->AddPolygon(trunk, Paint::Solid(C(0x15122a)));
    const Vector2 branch[] = {{-2.3f, 1.6f}, {-2.9f, 2.2f}, {-3.3f, 2.25f}};
    yard->AddLineStrip(branch, 0.08f, Paint::Solid(C(0x15122a)));
    const Vector2 branch2[] = {{-1.7f, 2.75f}, {-1.3f, 3.0f}, {-1.1f, 3.3f}};
    yard->AddLineStrip(branch2, 0.06f, Paint::Solid(C(0x15122a)));

    // The iron fence between the graveyard and the pavement.
    ShapeRenderer* fence = Layer(e, "Fence", 6);
    fence->AddRoundedBox({0, 0.95f}, {kBackdropWidth, 0.06f}, 0, Paint::Solid(C(0x120f22)));
    fence->AddRoundedBox({0, 0.55f}, {kBackdropWidth, 0.06f}, 0, Paint::Solid(C(0x120f22)));
    // The pickets start just inside the left edge of the backdrop (-13) and stop before the right
    // one, matching the width of the two rails.
    for (float x = -12.8f; x < 13; x += 0.42f) {
        fence->AddRoundedBox({x, 0.72f}, {0.05f, 0.75f}, 0, Paint::Solid(C(0x120f22)));
        const Vector2 tip[] = {{x - 0.06f, 1.08f}, {x + 0.06f, 1.08f}, {x, 1.22f}};
        fence->AddPolygon(tip, Paint::Solid(C(0x120f22)));
    }

    // Ground fog.
    ShapeRenderer* fog = Layer(e, "Fog", 7);
    // The fog ellipses are spaced 2.3 apart but reach 1.8 to each side, so neighbours overlap and
    // read as one uneven band.
    for (int i = 0; i < 12; ++i) {
        const float x = -12.5f + i * 2.3f;
        fog->AddEllipse({x, 0.6f + 0.2f * Hash01(i + 40)}, {1.8f, 0.35f},
                        Paint::Solid(C(0xb9a8e8, 0.09f)));
    }

    // The pavement the player walks on, the curb and the road.
    ShapeRenderer* street = Layer(e, "Street", 10);
    // The pavement spans y -0.45 to 0.35, with the floor collider's top at y 0 inside it, so feet
    // land on the slabs rather than on their back edge. Order 10 also hides the feet of the fence,
    // graves and houses behind.
    street->AddRoundedBox({0, -0.05f}, {kBackdropWidth, 0.8f}, 0,
                          Paint::Linear({0, 0.35f}, {0, -0.45f}, C(0x4a466a), C(0x36334f)));
    for (float x = -12.6f; x < 13; x += 1.2f) {
        // Each joint leans 0.16 to the left on its way from the back edge to the curb, which gives
        // the flat strip some depth.
        const Vector2 joint[] = {{x, 0.35f}, {x - 0.16f, -0.45f}};
        street->AddLineStrip(joint, 0.025f, Paint::Solid(C(0x2e2b46)));
    }
    street->AddRoundedBox({0, -0.56f}, {kBackdropWidth, 0.22f}, 0,
                          Paint::Linear({0, -0.45f}, {0, -0.67f}, C(0x8a86a8), C(0x5a5678)));
    // The road reaches up to y -0.65 and the curb down to -0.67, so they overlap slightly and no
    // sky shows between them.
    street->AddRoundedBox({0, -1.4f}, {kBackdropWidth, 1.5f}, 0,
                          Paint::Linear({0, -0.67f}, {0, -2.2f}, C(0x2a2838), C(0x17161f)));
    for (float x = -12.6f; x < 13; x += 2.4f)
        street->AddRoundedBox({x, -1.45f}, {1.1f, 0.09f}, 0.04f, Paint::Solid(C(0xe8d9a0, 0.7f)));
    street->AddEllipse({-4.5f, -1.0f}, {0.6f, 0.12f}, Paint::Solid(C(0x3a3a56, 0.6f)));
    street->AddEllipse({3.8f, -1.8f}, {0.9f, 0.14f}, Paint::Solid(C(0x3a3a56, 0.6f)));

    // Street lamps with pools of light.
    for (const float x : {-6.2f, 0.2f, 6.6f}) {
        // Each lamp has its own object at order 11, above the street, because its light has to
        // tint the pavement.
        ShapeRenderer* lamp = Layer(e, "Lamp", 11);
        const Vector2 cone[] = {
            {x + 0.35f, 3.2f}, {x + 0.55f, 3.2f}, {x + 1.8f, -0.4f}, {x - 0.9f, -0.4f}};
        lamp->AddPolygon(
            cone, Paint::Linear({x, 3.2f}, {x, -0.4f}, C(0xffe9a0, 0.16f), C(0xffe9a0, 0.03f)));
        lamp->AddEllipse({x + 0.45f, -0.25f}, {1.4f, 0.18f}, Paint::Solid(C(0xffe9a0, 0.12f)));
        lamp->AddRoundedBox({x, 1.65f}, {0.12f, 3.4f}, 0.05f, Paint::Solid(C(0x15122a)));
        lamp->AddRoundedBox({x, 0.05f}, {0.3f, 0.2f}, 0.05f, Paint::Solid(C(0x15122a)));
        const Vector2 arm[] = {{x, 3.3f}, {x + 0.2f, 3.5f}, {x + 0.45f, 3.4f}};
        lamp->AddLineStrip(arm, 0.07f, Paint::Solid(C(0x15122a)));
        lamp->AddRoundedBox({x + 0.45f, 3.28f}, {0.36f, 0.14f}, 0.05f, Paint::Solid(C(0x15122a)));
        lamp->AddEllipse({x + 0.45f, 3.18f}, {0.14f, 0.08f}, Paint::Solid(C(0xfff3c0)));
        lamp->AddEllipse({x + 0.45f, 3.18f}, {0.45f, 0.3f}, Paint::Solid(C(0xffe9a0, 0.2f)));
    }
}

// ------------------------------------------------------------------ physics of the range

void BuildBounds(Engine& e) {
    // Without a physics module, or when the layer name gives a negative number, the floor falls
    // back to layer 0 instead of receiving an invalid index.
    PhysicsModule* physics = PhysicsModule::Of(e);
    const int floorLayer = physics ? std::max(0, physics->NameToLayer("Floor")) : 0;

    GameObject* floor = e.CreateObject("Floor");
    floor->SetTag(std::string(game::TagName(game::Tags::Floor)));
    floor->SetLayer(floorLayer);
    // A box one unit high centred at -0.5 puts its top at y 0, the height at which the player and
    // the dummies are placed. At 40 wide it runs well past both walls.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider2D>(Vector2{40, 1})->SetFriction(0.7f);

    for (const float side : {-1.0f, 1.0f}) {
        GameObject* wall = e.CreateObject(side < 0 ? "PlayerLimitLeft" : "PlayerLimitRight");
        wall->SetTag(std::string(game::TagName(game::Tags::Wall)));
        wall->transform()->SetPosition({side * kWallX, 2.0f, 0});
        // Six units high around y 2, the wall reaches from -1 to 5 and so overlaps the floor,
        // leaving no slit at the bottom.
        wall->AddComponent<BoxCollider2D>(Vector2{0.4f, 6});
        // A striped road barrier marks the end of the street.
        auto* s = wall->AddComponent<ShapeRenderer>();
        s->sortingLayer = SortingLayer::Default;
        s->sortingOrder = 30;
        // Shifts the painted barrier 0.05 towards the middle of the street. These coordinates are
        // relative to the wall object at y 2, so posts whose lower end is at -2.0 stand on the
        // ground at world y 0.
        const float x = -side * 0.05f;
        s->AddRoundedBox({x - 0.28f, -1.55f}, {0.1f, 0.9f}, 0.03f, Paint::Solid(C(0x2b2d35)));
        s->AddRoundedBox({x + 0.28f, -1.55f}, {0.1f, 0.9f}, 0.03f, Paint::Solid(C(0x2b2d35)));
        s->AddRoundedBox({x, -1.2f}, {0.9f, 0.3f}, 0.05f, Paint::Solid(C(0x1d1a24)));
        s->AddRoundedBox({x, -1.2f}, {0.84f, 0.24f}, 0.04f, Paint::Solid(C(0xffd43b)));
        for (int k = -1; k <= 1; ++k) {
            const float cx = x + k * 0.28f;
            const Vector2 stripe[] = {{cx - 0.06f, -1.32f},
                                      {cx + 0.04f, -1.32f},
                                      {cx + 0.12f, -1.08f},
                                      {cx + 0.02f, -1.08f}};
            s->AddPolygon(stripe, Paint::Solid(C(0x1d1a24)));
        }
        s->AddEllipse({x, -0.98f}, {0.07f, 0.07f}, Paint::Solid(C(0xff5a3a)));
        s->AddEllipse({x, -0.98f}, {0.2f, 0.2f}, Paint::Solid(C(0xff5a3a, 0.25f)));
    }
}

// ------------------------------------------------------------------ training dummies

// A straw dummy on a post: takes hits (flash, wobble, a health bar), falls over at zero
// health, lies there for a moment (not a target meanwhile) and stands up healed.
class TargetDummy : public Component, public game::IEntity {
public:
    // Starting health and the ceiling for Heal; recovery after a fall also returns to this value.
    // Keep health equal to it at the start or the bar begins partly empty.
    float maxHealth = 160;
    float health = 160;
    // Hits and damageTaken are running totals that survive a recovery. Hits on a dummy that is
    // already down are not counted.
    int hits = 0;
    float damageTaken = 0;

    void TakeDamage(Vector2, float damage, WeaponTypes) override {
        if (down_)
            return;
        ++hits;
        damageTaken += damage;
        health -= damage;
        flash_ = 1;
        // The swing adds up over successive hits, and each hit contributes at most 14 degrees.
        // Damage 10 adds 3 + 1.5 = 4.5; the cap takes effect from about 73 damage.
        wobble_ += std::min(14.0f, 3 + damage * 0.15f);
        if (health <= 0) {
            // Health may end below zero here; Update clamps it for the bar and resets it when the
            // dummy stands up. Resetting downTime_ restarts the fall animation from its first
            // frame.
            down_ = true;
            downTime_ = 0;
        }
    }
    // Heal changes health alone and does not end a fall; standing up depends on the timer in
    // Update.
    void Heal(float quantity) override { health = std::min(maxHealth, health + quantity); }
    void SetWeapon(game::IWeapon*) override {}
    bool IsDying() const override { return down_; }

    // The fill is found by position, as the first child of the first child. BuildDummy therefore
    // has to create the bar before any other child, and the fill before anything else inside the
    // bar. A dummy without children works without a bar.
    void Awake() override {
        shape_ = GetComponent<ShapeRenderer>();
        if (transform()->childCount() > 0)
            bar_ = transform()->GetChild(0)->GetChild(0);
    }
    void Update() override {
        const float dt = engine().time().deltaTime;
        // A full flash fades in a sixth of a second, and the tint's opacity follows it, peaking at
        // 0.75.
        flash_ = std::max(0.0f, flash_ - dt * 6);
        if (shape_)
            shape_->tint = Color(1, 0.95f, 0.9f, 0.75f * flash_);
        float angle;
        if (down_) {
            downTime_ += dt;
            const float fall = Mathf::Clamp01(downTime_ / 0.35f);
            const float rise = Mathf::Clamp01((downTime_ - 1.6f) / 0.3f);
            // The fall takes 0.35 s and slows towards the end: halfway through, the factor is 1 -
            // 0.25 = 0.75, or -61.5 degrees. The dummy lies at -82 until 1.6 s, then the rise
            // factor brings it back to 0 over 0.3 s.
            angle = -82 * (1 - (1 - fall) * (1 - fall)) * (1 - rise);
            // By 1.9 s the rise is complete and the angle is 0, so switching back to the standing
            // branch causes no jump. The wobble of 10 makes it sway for about 0.4 s after landing
            // on its foot.
            if (downTime_ > 1.9f) {
                down_ = false;
                health = maxHealth;
                wobble_ = 10;
            }
        } else {
            phase_ += dt * 14;
            // The swing loses 25 degrees per second and stops at zero, so a single hit settles in
            // little more than half a second. The phase runs on regardless, so a new hit picks up
            // the sine wherever it stands.
            wobble_ = std::max(0.0f, wobble_ - dt * 25);
            angle = -std::sin(phase_) * wobble_;
        }
        transform()->SetRotation(angle);
        if (bar_) {
            const float f = Mathf::Clamp01(health / maxHealth);
            // The clamp handles health below zero, and the floor of 0.001 keeps the scale from
            // collapsing to zero. The fill is drawn from its origin to the right, so scaling x
            // empties it towards the left.
            bar_->SetLocalScale({std::max(0.001f, f), 1, 1});
        }
    }
    // Feeds the combat results into the state hash; flash, sway and fall timing are left out of
    // it.
    void HashState(Hasher& h) const override {
        h.I32(hits);
        h.F32(health);
    }

private:
    // shape_ and bar_ may stay null, and Update checks both. flash_ runs from 0 to 1, wobble_ is
    // in degrees, phase_ in radians, and downTime_ in seconds has meaning while down_ is set.
    ShapeRenderer* shape_ = nullptr;
    Transform* bar_ = nullptr;
    float flash_ = 0, wobble_ = 0, phase_ = 0, downTime_ = 0;
    bool down_ = false;
};

void BuildDummy(Engine& e, float x, int n) {
    PhysicsModule* physics = PhysicsModule::Of(e);
    GameObject* go = e.CreateObject("Dummy " + std::to_string(n));
    go->SetTag(std::string(game::TagName(game::Tags::Enemy)));
    go->SetLayer(physics ? std::max(0, physics->NameToLayer("Enemies")) : 0);
    go->transform()->SetPosition({x, 0, 0});
    // A kinematic body is not moved by gravity or impacts, so the dummy stays at its post and its
    // tilt comes from TargetDummy alone.
    go->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    // The hit box covers y 0.1 to 2.0, from the foot to the lower part of the head. The upper head
    // and the hat are paint outside it.
    go->AddComponent<BoxCollider2D>(Vector2{0.6f, 1.9f}, Vector2{0, 1.05f});
    auto* s = go->AddComponent<ShapeRenderer>();
    s->sortingLayer = SortingLayer::Default;
    s->sortingOrder = 10;
    const Color ink = C(0x1d1a24);
    const Color burlap = C(0xd7b06a), burlapDark = C(0xa9843f);
    // Post and foot.
    s->AddRoundedBox({0, 0.04f}, {0.7f, 0.12f}, 0.05f, Paint::Solid(ink));
    s->AddRoundedBox({0, 0.05f}, {0.64f, 0.07f}, 0.03f, Paint::Solid(C(0x6e3f1a)));
    s->AddRoundedBox({0, 0.55f}, {0.16f, 1.0f}, 0.03f, Paint::Solid(ink));
    s->AddRoundedBox({0, 0.55f}, {0.1f, 0.96f}, 0.02f, Paint::Solid(C(0x9a5e2c)));
    // Body sack.
    s->AddEllipse({0, 1.35f}, {0.42f, 0.58f}, Paint::Solid(ink));
    s->AddEllipse({0, 1.35f}, {0.38f, 0.54f},
                  Paint::Linear({-0.4f, 1.35f}, {0.4f, 1.35f}, burlapDark, burlap));
    // Arms on a cross bar.
    s->AddRoundedBox({0, 1.55f}, {1.1f, 0.16f}, 0.07f, Paint::Solid(ink));
    s->AddRoundedBox({0, 1.55f}, {1.06f, 0.12f}, 0.05f, Paint::Solid(burlapDark));
    for (const float ax : {-0.52f, 0.52f}) {
        const Vector2 straw[] = {{ax, 1.6f}, {ax + (ax < 0 ? -0.14f : 0.14f), 1.66f}};
        s->AddLineStrip(straw, 0.025f, Paint::Solid(C(0xf2d48a)));
        const Vector2 straw2[] = {{ax, 1.5f}, {ax + (ax < 0 ? -0.13f : 0.13f), 1.44f}};
        s->AddLineStrip(straw2, 0.025f, Paint::Solid(C(0xf2d48a)));
    }
    // Bullseye.
    s->AddEllipse({0, 1.3f}, {0.26f, 0.26f}, Paint::Solid(ink));
    s->AddEllipse({0, 1.3f}, {0.24f, 0.24f}, Paint::Solid(C(0xf4f0e0)));
    s->AddEllipse({0, 1.3f}, {0.17f, 0.17f}, Paint::Solid(C(0xe23b3b)));
    s->AddEllipse({0, 1.3f}, {0.1f, 0.1f}, Paint::Solid(C(0xf4f0e0)));
    s->AddEllipse({0, 1.3f}, {0.045f, 0.045f}, Paint::Solid(C(0xe23b3b)));
    // Rope belt.
    s->AddRoundedBox({0, 0.88f}, {0.5f, 0.07f}, 0.03f, Paint::Solid(C(0x6e3f1a)));
    // Head with stitched face.
    s->AddEllipse({0, 2.12f}, {0.3f, 0.28f}, Paint::Solid(ink));
    s->AddEllipse({0, 2.12f}, {0.27f, 0.25f},
                  Paint::Linear({-0.3f, 2.1f}, {0.3f, 2.1f}, burlapDark, burlap));
    for (const float ex : {-0.1f, 0.1f}) {
        const Vector2 a[] = {{ex - 0.05f, 2.21f}, {ex + 0.05f, 2.11f}};
        const Vector2 b[] = {{ex - 0.05f, 2.11f}, {ex + 0.05f, 2.21f}};
        s->AddLineStrip(a, 0.03f, Paint::Solid(ink));
        s->AddLineStrip(b, 0.03f, Paint::Solid(ink));
    }
    const Vector2 mouth[] = {
        {-0.12f, 2.0f}, {-0.06f, 1.97f}, {0, 2.0f}, {0.06f, 1.97f}, {0.12f, 2.0f}};
    s->AddLineStrip(mouth, 0.025f, Paint::Solid(ink));
    const Vector2 hat[] = {{-0.34f, 2.3f}, {0.34f, 2.3f}, {0.1f, 2.62f}, {-0.12f, 2.6f}};
    s->AddPolygon(hat, Paint::Solid(C(0x8a5a2c)));
    s->AddRoundedBox({0, 2.3f}, {0.8f, 0.06f}, 0.03f, Paint::Solid(C(0x6e3f1a)));

    // Health bar above the head (child 0, its fill child 0 scales).
    GameObject* bar = e.CreateObject("Bar", go->transform());
    // Offsetting the bar by -0.4 centres its 0.8 wide fill over the dummy while keeping the fill's
    // origin at the left end, which the scaling in Update relies on. As a child, the bar tips over
    // with the dummy.
    bar->transform()->SetLocalPosition({-0.4f, 2.85f, 0});
    auto* back = bar->AddComponent<ShapeRenderer>();
    back->sortingLayer = SortingLayer::Default;
    back->sortingOrder = 11;
    back->AddRoundedBox({0.4f, 0}, {0.86f, 0.16f}, 0.07f, Paint::Solid(ink));
    back->AddRoundedBox({0.4f, 0}, {0.8f, 0.1f}, 0.05f, Paint::Solid(C(0x3b3560)));
    GameObject* fill = e.CreateObject("Fill", bar->transform());
    auto* f = fill->AddComponent<ShapeRenderer>();
    f->sortingLayer = SortingLayer::Default;
    f->sortingOrder = 12;
    f->AddRoundedBox({0.4f, 0}, {0.8f, 0.1f}, 0.05f,
                     Paint::Linear({0, 0.05f}, {0, -0.05f}, C(0x8ff27a), C(0x3fb24a)));
    // Added last, once the renderer and the bar that its Awake looks up are in place.
    go->AddComponent<TargetDummy>();
}

// ------------------------------------------------------------------ controls, HUD, demo

constexpr std::array<Key, game::WeaponCount> kWeaponKeys = {
    Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,  Key::Num6,
    Key::Num7, Key::Num8, Key::Num9, Key::Num0, Key::Minus, Key::Equals};

// Indexed by the weapon's type value, while the key table above is indexed by the number passed to
// Equip. A weapon added without a label would leave a null pointer at the end of this array.
constexpr std::array<const char*, game::WeaponCount> kLabels = {
    "Shotgun", "Pistol", "Pistol x 2",      "Uzi",      "Water gun", "Death Ray", "Spray",
    "M16",     "Sniper", "Rocket Launcher", "Grenades", "Special"};

// Sits between input and the player. Keys, the demo and the poses all end in the same public calls
// on PlayerBehaviour, so the range exercises the normal game code. BuildPracticeRange fills the
// fields after adding the component; weaponLabel may stay null when there is no canvas.
class RangeControls : public Component, public ISummaryProvider {
public:
    PlayerBehaviour* player = nullptr;
    ui::Text* weaponLabel = nullptr;
    // -1 means no fixed weapon. From 0 up, the value also starts the firing demo, even when demo
    // is false.
    int fixedWeapon = -1; // GRAVEMIRE_PRACTICE_WEAPON
    // GRAVEMIRE_PRACTICE_POSE: "run", "hurt", "death", "pickup" or "drop", shown from 1 s in.
    std::string pose;
    bool demo = false; // --autoplay
    int shots = 0;

    // The player is assigned after AddComponent returns, so the subscription waits for Start, when
    // the field is set.
    void Start() override {
        if (player)
            player->OnAmmoChanged_.Add<&RangeControls::OnAmmo>(this);
    }
    // Adds one per ammo-change event from the player and ignores the values in it, so the summary
    // figure counts events rather than rounds.
    void OnAmmo(game::Sender, const game::CounterChangeEventArgs&) { ++shots; }
    // Needs a player; Update returns early without one, and the calls come from there. If the
    // controller or the weapon is absent, the current weapon stays in hand.
    void Equip(int index) {
        if (auto* wc = game::WeaponController::Get())
            if (game::Weapon* w = wc->GetWeapon(index)) {
                player->SetWeapon(w);
                player->SetCanShoot(true);
            }
    }
    void Update() override {
        if (!player)
            return;
        const Input& in = engine().input();
        for (size_t i = 0; i < kWeaponKeys.size(); ++i)
            if (in.GetKeyDown(kWeaponKeys[i]))
                Equip(static_cast<int>(i));
        // Runs after the keys, but the demo equips only when its turn changes. A weapon picked by
        // key during a turn is therefore kept and fired until the next turn, or for good when
        // fixedWeapon is set.
        if (demo || fixedWeapon >= 0)
            RunDemo();
        if (!pose.empty())
            RunPose();
        if (weaponLabel)
            if (game::Weapon* w = player->GetEquippedWeapon())
                weaponLabel->SetText(kLabels[static_cast<size_t>(w->WeaponType())]);
    }
    void AddToSummary(nlohmann::json& s) const override { s["practice_shots"] = shots; }

private:
    void RunPose() {
        const double t = engine().time().timeSinceLevelLoad;
        // The pose is triggered once, on the first frame at or after one second, and an unknown
        // pose name uses up that one chance without effect.
        if (t < 1.0 || posed_)
            return;
        posed_ = true;
        if (pose == "run") {
            // The press has no matching release, so the right button counts as held and the run
            // goes on.
            player->MoveRight(this, game::ButtonEventArgs(true));
        } else if (pose == "hurt") {
            player->TakeDamage({0, 0}, 10, WeaponTypes::ZombieAttack);
        } else if (pose == "death") {
            player->SetForceDeath(true);
            player->TakeDamage({0, 0}, 1000, WeaponTypes::ZombieAttack);
        } else if (pose == "pickup") {
            player->setAnimation(game::PlayerTracks::Pickup, game::PlayerAnimations::Pickup, false);
        } else if (pose == "drop") {
            if (game::Weapon* w = player->GetEquippedWeapon()) {
                // With a single round left, one press and release is enough to reach the
                // empty-weapon case.
                w->SetAmmo(1);
                player->Fire(this, game::ButtonEventArgs(true));
                player->Fire(this, game::ButtonEventArgs(false));
            }
        }
    }
    bool posed_ = false;

    void RunDemo() {
        const double t = engine().time().timeSinceLevelLoad;
        // A fixed weapon is a turn that starts at 0 and never changes, so the rest of the method
        // works for both modes.
        const PracticeDemoTurn turn =
            fixedWeapon >= 0 ? PracticeDemoTurn{fixedWeapon, 0} : PracticeDemoAt(t);
        // demoWeapon_ starts at -1, so the first frame also equips. The tap to the right is
        // pressed and released at once so that no direction stays held, and clearing held_ gives
        // an automatic weapon a fresh press.
        if (turn.weapon != demoWeapon_) {
            demoWeapon_ = turn.weapon;
            Equip(turn.weapon);
            player->MoveRight(this, game::ButtonEventArgs(true));
            player->MoveRight(this, game::ButtonEventArgs(false));
            held_ = false;
        }
        const double into = t - turn.start;
        // Half a second of each turn passes without firing, which leaves 2.5 of the 3 seconds for
        // shooting.
        if (into < 0.5)
            return;
        game::Weapon* w = player->GetEquippedWeapon();
        if (!w)
            return;
        // Refills an empty weapon to the full amount from its stats so that the demo keeps firing;
        // Spray is excluded from the refill.
        if (w->ammo == 0 && w->WeaponType() != WeaponTypes::Spray)
            w->SetAmmo(w->WeaponStats()->ammo);
        const bool automatic = w->WeaponStats()->automatic;
        if (automatic) {
            // Automatic weapons get one press and stay held; repeating it each frame would send a
            // stream of presses with no release between them.
            if (!held_) {
                player->Fire(this, game::ButtonEventArgs(true));
                held_ = true;
            }
        } else if (into - lastPress_ >= w->WeaponStats()->rateOfFire || lastPress_ > into) {
            player->Fire(this, game::ButtonEventArgs(true));
            player->Fire(this, game::ButtonEventArgs(false));
            lastPress_ = into;
        }
    }
    int demoWeapon_ = -1;
    bool held_ = false;
    // Far enough in the past for the first press to pass the rate test at once.
    double lastPress_ = -100;
};

// The game's own HUD (life bar, counters, buttons, the continue offer), and above the fire
// button the name of the weapon in hand with the range's keys.
void BuildHud(Engine& e, game::GameController* gc, RangeControls* controls) {
    // Builds the widgets first and then connects them to the game controller. The parts of the
    // returned HUD are optional, so each is checked before use.
    game::hud::RunHud hud = game::hud::BuildRunHud(e);
    game::hud::WireRunHud(*gc, hud);
    if (hud.pickupButton) {
        // Shown while a case is within reach: a panel fades the whole button.
        auto* pick = hud.pickupButton->AddComponent<game::PickButton>();
        auto* fade = hud.pickupButton->AddComponent<ui::Panel>();
        // Starts invisible; the same panel is handed to PickButton as rend, so that component
        // controls the fade from here on.
        fade->alpha = 0;
        pick->rend = fade;
        pick->but = hud.pickup;
        if (hud.controller)
            hud.controller->PickupButton = pick;
    }
    // The plain human has no special attack.
    if (hud.special)
        hud.special->gameObject()->SetActive(false);
    // Without a canvas, controls->weaponLabel stays null, and RangeControls then skips the label
    // update.
    if (!hud.canvas)
        return;
    Transform* root = hud.canvas->transform();
    ui::Image* panel = ui::CreateImage(e, root, "WeaponPanel", ui::Anchor::Bottom, {0, -66},
                                       {420, 64}, ui::Theme::Night);
    panel->outlineWidth = 4;
    panel->outlineColor = ui::Theme::Ink;
    panel->shadowOffset = {0, 5};
    panel->color.a = 0.9f;
    // The text given here is a placeholder; RangeControls overwrites it as soon as the player
    // holds a weapon.
    controls->weaponLabel =
        ui::CreateText(e, panel->transform(), "Weapon", ui::Anchor::Center, {0, 0}, {400, 56},
                       "Water gun", 38, ui::Fonts::Title, ui::Theme::Yellow, 3);
    ui::Text* hint = ui::CreateText(e, root, "Hint", ui::Anchor::Bottom, {0, -16}, {900, 36},
                                    "A/D move   SPACE fire   1-9 0 - = weapons", 24, ui::Fonts::Hud,
                                    ui::Theme::TextLight, 2);
    hint->color.a = 0.85f;
}

} // namespace

PracticeDemoTurn PracticeDemoAt(double seconds) {
    // Turns count up without wrapping and only the weapon index wraps. With 12 weapons, 40 s gives
    // turn 13, weapon 1 and start 39, so the caller sees 1 s into the turn. Negative times count
    // as 0.
    const int turn = static_cast<int>(std::floor(std::max(0.0, seconds) / kDemoTurn));
    return {turn % game::WeaponCount, turn * kDemoTurn};
}

// The order matters: the player must exist before the laser, the game controller, the battlefield
// and the controls can be linked to it, and the controls must exist before BuildHud stores the
// label in them.
void BuildPracticeRange(Engine& e) {
    e.BeginBuild();
    game::ArmsTemplates::Register(e);
    BuildBackdrop(e);
    BuildBounds(e);

    GameObject* gcObject = e.CreateObject("GameController");
    gcObject->SetTag(std::string(game::GameController::TAG));
    auto* gc = gcObject->AddComponent<game::GameController>();
    game::ArmsTemplates::AddProjectilePool(gcObject);

    game::WeaponController* wc = game::ArmsTemplates::CreateWeaponController(e);
    game::ArmsTemplates::CreateCasingPool(e);
    const game::ArmsTemplates::PlayerParts parts =
        game::ArmsTemplates::CreatePlayer(e, {-3.4f, 0, 0});
    PlayerBehaviour* player = parts.player;
    // The death ray's laser belongs to the player's parts, so the weapon controller can receive it
    // only after CreatePlayer.
    wc->LaserOfDeathRay = parts.deathRay;
    gc->Player = player;
    // The range's keys come through the HUD's buttons (the key mapping: arrows or A/D,
    // Space or J); the player's own desktop keys would fire on A.
    player->FireKey = Key::Unknown;
    player->LeftKey = Key::Unknown;
    player->RightKey = Key::Unknown;
    player->lookingLeft = false;

    int n = 0;
    // The targets stand to the right of the player, who starts at -3.4 facing right. The last one,
    // at 7.1, is still inside the wall's inner face at 8.35.
    for (const float x : {1.6f, 3.2f, 4.8f, 7.1f})
        BuildDummy(e, x, ++n);

    // The game's muzzle bursts, smoke and tracers; the range keeps its own backdrop.
    game::BattlefieldOptions fieldOptions;
    // The battlefield takes the player's muzzle skeleton, which is why it is built after the
    // player.
    fieldOptions.playerSkeleton = parts.rightMuzzles;
    const game::Battlefield field =
        game::BuildBattlefield(e, game::BackgroundTypes::Normal, fieldOptions);
    if (field.background)
        field.background->gameObject()->SetActive(false);
    if (field.trails)
        wc->TrailManager = field.trails->gameObject();

    GameObject* sound = e.CreateObject("SoundController");
    gc->SoundController = sound->AddComponent<game::SoundController>();

    GameObject* ctl = e.CreateObject("PracticeControls");
    auto* controls = ctl->AddComponent<RangeControls>();
    controls->player = player;
    controls->demo = Launch().autoplay;
    if (const char* pose = std::getenv("GRAVEMIRE_PRACTICE_POSE"))
        controls->pose = pose;
    if (const char* w = std::getenv("GRAVEMIRE_PRACTICE_WEAPON")) {
        // Numbers outside the weapon range are ignored and leave fixedWeapon at -1. Text that does
        // not start with a number reads as 0 and so selects the first weapon.
        const int k = std::atoi(w);
        if (k >= 0 && k < game::WeaponCount)
            controls->fixedWeapon = k;
    }
    BuildHud(e, gc, controls);
    e.EndBuild();
}

} // namespace scenes
