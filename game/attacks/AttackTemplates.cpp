/*
 * Builds the object trees of the special attacks in code: colliders, vector shapes, particles and
 * the scripts that drive them. Register stores builders for rain, minion and bat, which the engine
 * runs later with a captured copy of the settings, while the Create functions build the sand
 * storm, the cloud and the bat manager at once and return them switched off. Both routes share the
 * small helpers for triggers, emitters and meshes. The builders also fill in the scripts' pointers
 * to their child parts, so a change to the tree has to keep those links.
 */
#include "game/attacks/AttackTemplates.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/attacks/BatManager.h"
#include "game/attacks/MobAi.h"
#include "game/attacks/RainScript.h"
#include "game/attacks/SandStorm.h"
#include "game/attacks/SpaceShip.h"
#include "game/sound/ClipLibrary.h"

#include <cmath>
#include <memory>

namespace game {

using namespace engine;

namespace {

// Falls back to layer 0 both when there is no physics module and when the lookup gives a negative
// number, so SetLayer is not handed a negative index.
int Layer(Engine& e, std::string_view name) {
    if (PhysicsModule* p = PhysicsModule::Of(e))
        return std::max(0, p->NameToLayer(name));
    return 0;
}

// A trigger that moves with its object and meets the zombies (their bodies are dynamic).
BoxCollider2D* MovingTrigger(GameObject* go, Vector2 size, Vector2 offset = {}) {
    go->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    return go->AddComponent<BoxCollider2D>(size, offset, true);
}

// The mesh is built on the first call and then shared by all the rain emitters, which is why it is
// handed out as const.
std::shared_ptr<const ShapeMesh> Streak() {
    static const auto mesh = [] {
        auto m = std::make_shared<ShapeMesh>();
        const Vector2 pts[] = {
            {0, 0.5f}, {0.07f, 0.3f}, {0.05f, -0.5f}, {-0.05f, -0.5f}, {-0.07f, 0.3f}};
        Shapes::FillConvex(
            *m, pts,
            Paint::Linear({0, 0.5f}, {0, -0.5f}, {0.85f, 1, 0.4f, 0.1f}, {0.7f, 1, 0.2f, 1}));
        return m;
    }();
    return mesh;
}

// Particles do not start by themselves, since playOnAwake is off; whoever holds the returned
// pointer has to play the system. Order 300 is below the clouds' 310, so streaks come out from
// behind them.
ParticleSystem* Emitter(Engine& e, Transform* parent, const char* name, Vector2 at) {
    GameObject* go = e.CreateObject(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->sortingLayer = SortingLayer::Foreground;
    p->sortingOrder = 300;
    return p;
}

// The bolt's flash: hidden, then lit and fading over a quarter second on "thunder".
std::shared_ptr<const AnimatorController> BoltController() {
    static const std::shared_ptr<const AnimatorController> ctl = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("thunder", ParameterKind::Trigger);
        auto idle = std::make_shared<AnimationClip>();
        idle->name = "idle";
        PropertyTrack a0;
        a0.property = AnimatedProperty::ColorA;
        // A single key at alpha 0 keeps the bolt invisible for as long as Idle lasts.
        a0.keys = {{0, 0}};
        idle->tracks = {a0};
        AnimatorState sIdle;
        sIdle.name = "Idle";
        sIdle.clip = idle;
        c->AddState(sIdle);
        auto flash = std::make_shared<AnimationClip>();
        flash->name = "flash";
        flash->length = 0.28f;
        PropertyTrack a;
        a.property = AnimatedProperty::ColorA;
        // The alpha flickers before it fades: full at 0, half at 0.06, full again at 0.1, then
        // down to nothing at 0.28, which must match the clip's length.
        a.keys = {{0, 1}, {0.06f, 0.5f}, {0.1f, 1}, {0.28f, 0}};
        flash->tracks = {a};
        AnimatorState sFlash;
        sFlash.name = "Flash";
        sFlash.clip = flash;
        sFlash.length = flash->length;
        c->AddState(sFlash);
        // ToSelf lets a new trigger restart a flash that is still playing.
        c->AddTransition("", "Flash").When("thunder").ToSelf();
        // Exit time counts in clip lengths, so 1.0 means one full flash of 0.28 seconds before
        // going back to the invisible state.
        c->AddTransition("Flash", "Idle").AfterExitTime(1.0f);
        return c;
    }();
    return ctl;
}

// Draws a zigzag from the origin down to -length. The sideways steps come from a generator started
// with seed, so the same seed and length give the same bolt each time.
Sprite BoltSprite(uint64_t seed, float length) {
    auto m = std::make_shared<ShapeMesh>();
    std::vector<Vector2> pts;
    float x = 0;
    uint64_t r = seed;
    const int n = 7;
    for (int i = 0; i <= n; ++i) {
        // Eight points split the length into seven equal drops: a length of 7 gives y = 0, -1, -2
        // and so on to -7. The first point uses x = 0, so the bolt starts exactly at its origin.
        pts.push_back({x, -length * static_cast<float>(i) / n});
        r = r * 6364136223846793005ull + 1442695040888963407ull;
        // The shift drops the low bits, which repeat quickly in this kind of generator. The
        // remainder 0 to 999 maps to x from -0.35 to just under 0.35.
        x = (static_cast<float>((r >> 33) % 1000) / 1000.0f - 0.5f) * 0.7f;
    }
    // The same line is stroked three times from wide to narrow, so the pale glow lies under the
    // core and the white centre stays on top.
    Shapes::StrokePolyline(*m, pts, 0.34f, false, Paint::Solid({0.55f, 0.85f, 1, 0.35f}));
    Shapes::StrokePolyline(*m, pts, 0.14f, false, Paint::Solid({0.85f, 0.97f, 1, 1}));
    Shapes::StrokePolyline(*m, pts, 0.05f, false, Paint::Solid(Color::white()));
    return Sprite::FromMesh(std::move(m));
}

// The shaded base goes in first and the three lighter puffs cover its upper part. Widths scale
// with w, but heights are fixed, so a larger w gives a flatter cloud.
void CloudPuffs(ShapeRenderer* r, Color body, Color shade, float w) {
    r->AddEllipse({0, -0.1f}, {w * 0.55f, 0.42f}, Paint::Solid(shade));
    r->AddEllipse({-w * 0.3f, 0.05f}, {w * 0.32f, 0.4f},
                  Paint::Linear({0, 0.5f}, {0, -0.4f}, body, shade));
    r->AddEllipse({w * 0.05f, 0.22f}, {w * 0.36f, 0.5f},
                  Paint::Linear({0, 0.7f}, {0, -0.3f}, body, shade));
    r->AddEllipse({w * 0.38f, 0.02f}, {w * 0.28f, 0.36f},
                  Paint::Linear({0, 0.4f}, {0, -0.3f}, body, shade));
}

// Heights are worked out from floorY and stored in the children, so the root itself stays at
// height 0; raising it would lift the clouds and splashes off the street.
GameObject* BuildRain(Engine& e, const AttacksSettings& s, float floorY) {
    GameObject* root = e.CreateObject("AcidRain");
    auto* rain = root->AddComponent<RainScript>();
    rain->AttackFrequency = s.AttackFrequency;
    const float top = floorY + 7.1f;
    // Low acid clouds across the sky the camera sees.
    GameObject* clouds = e.CreateObject("Clouds", root->transform());
    auto* cr = clouds->AddComponent<ShapeRenderer>();
    cr->sortingLayer = SortingLayer::Foreground;
    cr->sortingOrder = 310;
    // Thirteen ellipses stand 1.8 apart with a half-width of 1.4, so neighbours overlap and the
    // cover has no gaps from about -12.2 to 12.2. The sine shifts each by at most 0.2 to break up
    // the straight edge.
    for (int i = -6; i <= 6; ++i) {
        const float x = static_cast<float>(i) * 1.8f;
        const float y = top + 0.2f * std::sin(static_cast<float>(i) * 1.7f);
        cr->AddEllipse({x, y}, {1.4f, 0.7f},
                       Paint::Linear({x, y + 0.7f}, {x, y - 0.7f}, {0.33f, 0.42f, 0.24f, 0.95f},
                                     {0.16f, 0.22f, 0.12f, 0.95f}));
        cr->AddEllipse({x + 0.5f, y - 0.35f}, {0.5f, 0.2f},
                       Paint::Solid({0.6f, 0.9f, 0.2f, 0.35f}));
    }
    // Streaks falling from the clouds, splashes on the street.
    for (int i = -4; i <= 4; ++i) {
        // Nine columns 2.2 apart, each with a spawn radius of 1.3, overlap into one curtain of
        // rain.
        ParticleSystem* p = Emitter(e, root->transform(), "RainEmitter",
                                    {static_cast<float>(i) * 2.2f, top - 0.4f});
        // At 28 particles a second living at most 0.7 seconds, about 20 are alive at once, well
        // within the capacity.
        p->SetCapacity(64);
        p->rateOverTime = 28;
        // Lifetime and speed together must cover the drop of 6.7 from emitter to street: the
        // slowest, shortest-lived streak still travels 0.55 * 13 = 7.15.
        p->startLifetime = {0.55f, 0.7f};
        p->startSpeed = {13, 16};
        // Angles are in degrees with 90 pointing up, so -96 is 6 degrees off straight down and
        // gives the rain a slight slant.
        p->direction = -96;
        p->spread = 6;
        p->radius = 1.3f;
        p->startSize = {0.45f, 0.7f};
        p->shape = ParticleSystem::Shape::Mesh;
        p->mesh = Streak();
        rain->rainEmitters.push_back(p);
        ParticleSystem* splash = Emitter(e, root->transform(), "Splashes",
                                         {static_cast<float>(i) * 2.2f, floorY + 0.05f});
        splash->SetCapacity(48);
        splash->rateOverTime = 24;
        splash->startLifetime = {0.25f, 0.4f};
        splash->startSpeed = {1.2f, 2.6f};
        splash->direction = 90;
        splash->spread = 110;
        splash->radius = 1.1f;
        splash->gravityModifier = 0.8f;
        splash->startSize = {0.05f, 0.1f};
        splash->shape = ParticleSystem::Shape::Circle;
        splash->startColor = {0.75f, 1, 0.3f, 0.9f};
        splash->startColor2 = {0.45f, 0.85f, 0.15f, 0.8f};
        // Splashes go into the same list as the streaks, so the rain script handles both together.
        rain->rainEmitters.push_back(splash);
    }
    GameObject* area = e.CreateObject("DamageArea", root->transform());
    area->transform()->SetPosition({0, floorY, 0});
    // The collider is raised by half its height to rest on the street: with a height of 6 the
    // offset is 3, covering floorY to floorY + 6.
    rain->collider = MovingTrigger(area, {8, s.rainAreaHeight}, {0, s.rainAreaHeight / 2});
    area->AddComponent<RainArea>()->rain = rain;
    return root;
}

// Uses two colliders with separate jobs: a tall trigger on the root that detects contact without
// blocking, and a small solid box at the feet, on its own layer, that holds the minion up.
GameObject* BuildMinion(Engine& e) {
    GameObject* root = e.CreateObject("Minion");
    root->SetTag(std::string(MobTag));
    root->SetLayer(Layer(e, "Default"));
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(1);
    // Without fixed rotation the dynamic body could tip over on its narrow feet. Sleeping is
    // turned off so that a minion standing still remains active in the physics step.
    rb->SetFixedRotation(true);
    rb->SetSleepingAllowed(false);
    root->AddComponent<BoxCollider2D>(Vector2{0.9f, 2.2f}, Vector2{0, 1.1f}, true);
    GameObject* feet = e.CreateObject("Feet", root->transform());
    feet->SetLayer(Layer(e, "DeadBody"));
    // The offset is half the box's height, which puts its lower edge at y = 0, so the root's
    // position is where the minion stands.
    feet->AddComponent<BoxCollider2D>(Vector2{0.6f, 0.2f}, Vector2{0, 0.1f}, false)->SetFriction(0);
    auto* skel = root->AddComponent<SkeletonAnimation>();
    skel->Initialize("player");
    skel->sortingLayer = SortingLayer::Enemies;
    // A skeleton that failed to load is skipped here, and the minion is still built with its
    // colliders and script.
    if (skel->valid()) {
        skel->skeleton().SetSkin("zombie");
        skel->skeleton().SetSlotsToSetupPose();
    }
    auto* mob = root->AddComponent<MobAi>();
    mob->color = Color::FromRGB(0xd8ffb8);
    mob->speed = 2.2f;
    return root;
}

// Wings hang under Body, so moving or hiding the body takes them along. The fangs hang under the
// root instead, so their trigger does not depend on the body.
GameObject* BuildBat(Engine& e, const AttacksSettings& s) {
    GameObject* root = e.CreateObject("Bat");
    MovingTrigger(root, {0.6f, 0.5f});
    auto* bat = root->AddComponent<DraculaSpecialProjectile>();
    bat->damage = s.batDamage;
    bat->rotatingRadius = s.rotatingRadius;
    bat->timeToDisable = s.timeToDisable;
    ClipLibrary& clips = ClipLibrary::For(e);
    bat->ShriekSounds = {clips.Get("BatShriek1"), clips.Get("BatShriek2")};
    GameObject* body = e.CreateObject("Body", root->transform());
    bat->body = body;
    GameObject* wings = e.CreateObject("Wings", body->transform());
    bat->wings = wings->transform();
    auto* w = wings->AddComponent<ShapeRenderer>();
    w->sortingLayer = SortingLayer::Foreground;
    w->sortingOrder = 200;
    const Color wing = Color::FromRGB(0x2a1030), wingL = Color::FromRGB(0x5a2a60);
    // One outline serves both wings, since side flips the sign of x: the tip at 0.62 becomes -0.62
    // for the left one.
    for (float side : {-1.0f, 1.0f}) {
        const Vector2 pts[] = {{0.05f * side, 0.05f}, {0.35f * side, 0.28f},  {0.62f * side, 0.2f},
                               {0.55f * side, 0.02f}, {0.45f * side, -0.08f}, {0.32f * side, 0.0f},
                               {0.2f * side, -0.1f},  {0.08f * side, -0.04f}};
        w->AddPolygon(pts, Paint::Linear({0, 0.3f}, {0, -0.1f}, wingL, wing));
    }
    auto* b = body->AddComponent<ShapeRenderer>();
    b->sortingLayer = SortingLayer::Foreground;
    // One above the wings' 200, so the body covers the place where they join.
    b->sortingOrder = 201;
    b->AddEllipse(
        {0, 0}, {0.13f, 0.16f},
        Paint::Linear({0, 0.16f}, {0, -0.16f}, Color::FromRGB(0x4a2a50), Color::FromRGB(0x1a0a20)));
    const Vector2 earL[] = {{-0.1f, 0.1f}, {-0.08f, 0.26f}, {-0.02f, 0.12f}};
    const Vector2 earR[] = {{0.1f, 0.1f}, {0.08f, 0.26f}, {0.02f, 0.12f}};
    b->AddPolygon(earL, Paint::Solid(Color::FromRGB(0x1a0a20)));
    b->AddPolygon(earR, Paint::Solid(Color::FromRGB(0x1a0a20)));
    b->AddEllipse({0.05f, 0.04f}, {0.035f, 0.03f}, Paint::Solid(Color::FromRGB(0xff3040)));
    b->AddEllipse({-0.04f, 0.04f}, {0.03f, 0.028f}, Paint::Solid(Color::FromRGB(0xff3040)));
    const Vector2 fangL[] = {{0.0f, -0.06f}, {0.02f, -0.13f}, {0.035f, -0.06f}};
    const Vector2 fangR[] = {{0.05f, -0.06f}, {0.065f, -0.12f}, {0.08f, -0.06f}};
    b->AddPolygon(fangL, Paint::Solid(Color::white()));
    b->AddPolygon(fangR, Paint::Solid(Color::white()));
    GameObject* fangs = e.CreateObject("Fangs", root->transform());
    // Only a collider is added here, because the root already carries the kinematic body.
    fangs->AddComponent<BoxCollider2D>(Vector2{0.3f, 0.3f}, Vector2{0, -0.1f}, true);
    fangs->AddComponent<Theeths>();
    return root;
}

} // namespace

void AttackTemplates::Register(Engine& e, const AttacksSettings& s, float floorY) {
    // Builders keep the settings by shared pointer: a template builder's capture is small.
    auto shared = std::make_shared<const AttacksSettings>(s);
    // The settings were copied above, so later changes to the caller's s do not reach objects
    // built from these templates.
    e.RegisterTemplate(Rain,
                       [shared, floorY](Engine& en) { return BuildRain(en, *shared, floorY); });
    e.RegisterTemplate(Minion, [](Engine& en) { return BuildMinion(en); });
    e.RegisterTemplate(Bat, [shared](Engine& en) { return BuildBat(en, *shared); });
}

SandStorm* AttackTemplates::CreateSandStorm(Engine& e, const AttacksSettings& s) {
    GameObject* root = e.CreateObject("SandStorm");
    MovingTrigger(root, s.stormSize);
    auto* storm = root->AddComponent<SandStorm>();
    // Off-centre to the front: a thrown zombie spins as it rises.
    storm->position = {0.3f, 0};
    GameObject* swirl = e.CreateObject("Swirl", root->transform());
    storm->swirl = swirl->transform();
    auto* r = swirl->AddComponent<ShapeRenderer>();
    r->sortingLayer = SortingLayer::Foreground;
    r->sortingOrder = 250;
    const Color sand = Color::FromRGB(0xe8c27a), dust = Color::FromRGB(0xb8894a);
    const float w = s.stormSize.x * 0.5f, h = s.stormSize.y * 0.5f;
    // Seven rings rise from -h to h while the radius grows from 35% to 100% of w, forming a
    // funnel. For a storm of 2.6 by 3.2 the radius goes from 0.455 at y = -1.6 to 1.3 at y = 1.6.
    for (int i = 0; i < 7; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        const float y = -h + t * 2 * h;
        const float rx = w * (0.35f + 0.65f * t);
        std::vector<Vector2> arc;
        for (int k = 0; k <= 14; ++k) {
            // The arc covers 5.2 radians, short of a full turn, which leaves a gap in each ring.
            // Adding i turns each ring one radian further, so the gaps do not line up.
            const float a = (static_cast<float>(k) / 14.0f) * 5.2f + static_cast<float>(i);
            arc.push_back({std::cos(a) * rx, y + std::sin(a) * 0.18f});
        }
        r->AddLineStrip(arc, 0.08f + 0.04f * t,
                        Paint::Solid((i % 2 ? sand : dust).WithAlpha(0.75f)));
    }
    auto* grains = root->AddComponent<ParticleSystem>();
    // Leaves headroom over the 90 grains that can be alive at once (90 a second for at most 1
    // second).
    grains->SetCapacity(120);
    grains->rateOverTime = 90;
    grains->startLifetime = {0.5f, 1.0f};
    grains->startSpeed = {0.6f, 2.2f};
    grains->radius = w;
    grains->startSize = {0.04f, 0.09f};
    grains->shape = ParticleSystem::Shape::Circle;
    grains->startColor = sand.WithAlpha(0.9f);
    grains->startColor2 = dust.WithAlpha(0.8f);
    grains->sortingLayer = SortingLayer::Foreground;
    grains->sortingOrder = 251;
    root->SetActive(false);
    return storm;
}

SpaceShip* AttackTemplates::CreateCloud(Engine& e, const AttacksSettings& s, float floorY) {
    GameObject* root = e.CreateObject("ThunderCloud");
    // The cloud must hang above the street: this distance sizes both the trigger and the bolts.
    const float height = s.cloudAltitude - floorY;
    // The collection area: the street under the cloud.
    MovingTrigger(root, {3.6f, height + 0.5f}, {0, -height / 2});
    auto* ship = root->AddComponent<SpaceShip>();
    ship->speed = s.cloudSpeed;
    ship->altitude = s.cloudAltitude;
    ship->delayToResetTarget = s.delayToResetTarget;
    ClipLibrary& clips = ClipLibrary::For(e);
    ship->ThunderSounds = {clips.Get("Thunder1"), clips.Get("Thunder2")};
    const Color body = Color::FromRGB(0x6a6488), shade = Color::FromRGB(0x2a2640);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* part = e.CreateObject(side < 0 ? "CloudL" : "CloudR", root->transform());
        part->transform()->SetLocalPosition({side * 0.7f, 0, 0});
        auto* r = part->AddComponent<ShapeRenderer>();
        r->sortingLayer = SortingLayer::Foreground;
        // Higher than the bolt's 255, so the top of the bolt is hidden behind the cloud.
        r->sortingOrder = 260;
        CloudPuffs(r, body, shade, 1.5f);
        (side < 0 ? ship->cloundL : ship->cloudR) = part->transform();
    }
    // Half of the width 1.5 given to CloudPuffs above; the two have to change together.
    ship->partHalfWidth = 0.75f;
    GameObject* bolt = e.CreateObject("Thunder", root->transform());
    auto* sr = bolt->AddComponent<SpriteRenderer>();
    sr->sortingLayer = SortingLayer::Foreground;
    sr->sortingOrder = 255;
    // Starts transparent, so the bolt does not show before the animator first applies its Idle
    // state.
    sr->color.a = 0;
    // Three different seeds give three bolt shapes, each as long as the drop from cloud to street.
    for (uint64_t k = 1; k <= 3; ++k)
        ship->thunderSprites.push_back(BoltSprite(k * 7919, height));
    sr->sprite = ship->thunderSprites[0];
    bolt->AddComponent<Animator>()->controller = BoltController();
    bolt->AddComponent<ThunderMakesAttackOn>();
    ship->Thunder = bolt;
    root->SetActive(false);
    return ship;
}

BatManager* AttackTemplates::CreateBatManager(Engine& e) {
    GameObject* root = e.CreateObject("BatManager");
    // Covers 3.5 to each side and from 1 below the root to 4 above it.
    MovingTrigger(root, {7, 5}, {0, 1.5f});
    auto* m = root->AddComponent<BatManager>();
    // This only makes room for four bats, matching the four rotationSpeed entries in the settings;
    // the list itself starts empty.
    m->Bats.reserve(4);
    root->SetActive(false);
    return m;
}

} // namespace game
