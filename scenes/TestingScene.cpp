/*
 * Fills one scene with small moving examples, so that drawing order, physics, skeletons,
 * particles, routines, timers, UI and sound can be seen side by side. BuildTestingScene makes the
 * objects and the little components above it keep them going, each on its own object. Several of
 * them feed a counter into the state hash, and random choices here come from the engine's
 * generator.
 */
#include "scenes/TestingScene.h"

#include "engine/Hash.h"
#include "engine/Summary.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsDemo.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Showcase.h"
#include "game/sound/SoundBoard.h"

#include <array>

namespace scenes {

using namespace engine;

namespace {

// Scales the step by the frame time, so the speed does not depend on the frame rate: at 90 degrees
// per second a full turn takes 4 s.
class Spinner : public Component {
public:
    float degreesPerSecond = 90;
    void Update() override {
        transform()->SetLocalRotation(transform()->localRotation() +
                                      degreesPerSecond * engine().time().deltaTime);
    }
};

// Blinks its first child on a routine: on for onTime, off for offTime, forever.
class Blinker : public Component {
public:
    float onTime = 0.6f, offTime = 0.3f;
    int blinks = 0;
    // The routine is static and gets the component as an argument, so everything it needs across
    // its waits is reached through that pointer.
    void Start() override { StartCoroutine(Run(this)); }
    void HashState(Hasher& h) const override { h.I32(blinks); }

private:
    static Routine Run(Blinker* self) {
        // One round takes 0.6 + 0.3 = 0.9 s with the default times. The child is looked up again
        // after each wait because it may have gone in the meantime, and the count goes up once the
        // light is back on.
        for (;;) {
            co_await WaitForSeconds(self->onTime);
            if (self->transform()->childCount() > 0)
                self->transform()->GetChild(0)->gameObject()->SetActive(false);
            co_await WaitForSeconds(self->offTime);
            if (self->transform()->childCount() > 0)
                self->transform()->GetChild(0)->gameObject()->SetActive(true);
            ++self->blinks;
        }
    }
};

// A short-lived particle made as a full object. It removes itself 1 s after waking, so its spawner
// keeps no list of them.
class Spark : public Component {
public:
    Vector2 velocity;
    void Awake() override {
        Invoke("Retire", 1.0f, [this] { engine().Destroy(gameObject()); });
    }
    void Update() override {
        float dt = engine().time().deltaTime;
        // Gravity changes the velocity before the move uses it. A spark that starts upward at 3
        // climbs about 3 * 3 / (2 * 4) = 1.1 units and is falling at 1 by the time it is removed.
        velocity.y -= 4.0f * dt;
        transform()->Translate(Vector3(velocity * dt));
    }
};

// Spawns a spark at a seeded random place every 0.25 s; counts what it made.
class SparkSpawner : public Component, public ISummaryProvider {
public:
    int spawned = 0;
    void Start() override {
        // First fires after 0.25 s, not at once. With four sparks a second and a life of 1 s,
        // about four exist at any moment.
        InvokeRepeating("Spawn", 0.25f, 0.25f, [this] { Spawn(); });
    }
    void HashState(Hasher& h) const override { h.I32(spawned); }
    void AddToSummary(nlohmann::json& s) const override { s["sparks"] = spawned; }

private:
    void Spawn() {
        Random& r = engine().random();
        GameObject* o = engine().CreateObject("Spark");
        // Values in braces are evaluated left to right, so x is drawn before y on every compiler.
        // Adding or reordering draws changes every later number taken from the shared generator.
        o->transform()->SetPosition({r.Range(-6.0f, 6.0f), r.Range(0.0f, 3.0f), 0});
        auto* shape = o->AddComponent<ShapeRenderer>();
        shape->sortingLayer = SortingLayer::Foreground;
        shape->AddEllipse({0, 0}, {0.09f, 0.09f}, Paint::Solid(Color::FromRGB(0xffd36b)));
        shape->AddEllipse({0, 0}, {0.2f, 0.2f}, Paint::Solid(Color::FromRGB(0xffd36b, 0.25f)));
        auto* s = o->AddComponent<Spark>();
        // Set after the component is added, which is fine because Awake does not read it.
        s->velocity = {r.Range(-1.0f, 1.0f), r.Range(1.0f, 3.0f)};
        ++spawned;
    }
};

// Walks between two edges, turning at each; switches skin each time it turns.
class Walker : public Component {
public:
    float speed = 1.6f, minX = -7, maxX = 1;
    int turns = 0;
    // Needs a SkeletonAnimation on the same object. The two animations loop on separate tracks, so
    // the second plays along with the first.
    void Start() override {
        anim_ = GetComponent<SkeletonAnimation>();
        anim_->SetAnimation(0, "caminata", true);
        anim_->SetAnimation(1, "parpadeo", true);
    }
    void Update() override {
        Vector3 p = transform()->position();
        p.x += dir_ * speed * engine().time().deltaTime;
        // Crossing the 8 units between the edges takes 5 s at speed 1.6. From its start at x -3
        // the walker reaches the right edge after about 2.5 s.
        if (p.x > maxX || p.x < minX) {
            dir_ = -dir_;
            ++turns;
            static constexpr std::array<const char*, 3> kSkins{"zombie", "Drácula especial",
                                                               "momia"};
            // The count has already gone up, so the first turn picks index 1, the second index 2,
            // and the third wraps round to index 0.
            anim_->skeleton().SetSkin(kSkins[static_cast<size_t>(turns) % kSkins.size()]);
        }
        transform()->SetPosition(p);
        anim_->skeleton().flipX = dir_ < 0;
    }
    void HashState(Hasher& h) const override { h.I32(turns); }

private:
    SkeletonAnimation* anim_ = nullptr;
    float dir_ = 1;
};

// Gives every collider under its object a drawing of its shape, once the bodies exist.
class ColliderSkin : public Component {
public:
    void Start() override { Dress(transform()); }

private:
    // Walks the whole tree below the given object. One that already has a renderer keeps it, but
    // its children are still visited. A box is looked for first, so an object with both shapes is
    // drawn as a box.
    static void Dress(Transform* t) {
        GameObject* o = t->gameObject();
        if (!o->GetComponent<Renderer>()) {
            if (auto* box = o->GetComponent<BoxCollider2D>()) {
                auto* r = o->AddComponent<ShapeRenderer>();
                Vector2 size = box->size();
                // Triggers are drawn half transparent and above the solid shapes, so a body inside
                // one stays visible.
                bool sensor = box->isTrigger();
                Color c = sensor ? Color(1, 0.85f, 0.1f, 0.5f) : Color::FromRGB(0x8a6f52);
                r->sortingOrder = sensor ? 5 : 0;
                // The gradient is white to grey and SetColor tints it afterwards, so both kinds of
                // box share the same shading. The corners use a fifth of the shorter side: a box
                // of 2 by 0.5 gets a radius of 0.1.
                r->AddRoundedBox({0, 0}, size, std::min(size.x, size.y) * 0.2f,
                                 Paint::Linear({0, size.y / 2}, {0, -size.y / 2}, Color::white(),
                                               Color(0.7f, 0.7f, 0.75f, 1)));
                r->SetColor(c);
            } else if (auto* circle = o->GetComponent<CircleCollider2D>()) {
                auto* r = o->AddComponent<ShapeRenderer>();
                float rad = circle->radius();
                r->AddEllipse({0, 0}, {rad, rad}, Paint::Solid(Color::FromRGB(0x6fb3d9)));
                r->AddEllipse({rad * 0.3f, rad * 0.3f}, {rad * 0.25f, rad * 0.25f},
                              Paint::Solid(Color(1, 1, 1, 0.5f)));
            }
        }
        for (int i = 0; i < t->childCount(); ++i)
            Dress(t->GetChild(i));
    }
};

// Draws the still parts and the fountain. Sky and street share the background layer, and the
// street's order of 10 puts it in front.
void BuildBackdrop(Engine& e) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 2.5f, -10});
    cam->AddComponent<Camera>()->backgroundColor = Color::FromRGB(0x141a2e);

    GameObject* sky = e.CreateObject("Sky");
    auto* s = sky->AddComponent<ShapeRenderer>();
    s->sortingLayer = SortingLayer::Background;
    s->AddRoundedBox(
        {0, 3}, {20, 12}, 0,
        Paint::Linear({0, 9}, {0, -1}, Color::FromRGB(0x0d1024), Color::FromRGB(0x3b3560)));
    s->AddEllipse({5.5f, 6}, {0.9f, 0.9f}, Paint::Solid(Color::FromRGB(0xf4ecc8)));
    s->AddEllipse({5.5f, 6}, {1.4f, 1.4f}, Paint::Solid(Color::FromRGB(0xf4ecc8, 0.12f)));
    // The outline starts and ends at y 0, which is also the top of the street: its centre is at
    // -1.2 and its height is 2.4.
    const Vector2 hills[] = {{-10, 0},  {-10, 1.6f}, {-7, 2.4f}, {-4, 1.5f}, {-1, 2.8f},
                             {2, 1.7f}, {6, 2.5f},   {10, 1.4f}, {10, 0}};
    s->AddPolygon(hills, Paint::Solid(Color::FromRGB(0x22203a)));

    GameObject* street = e.CreateObject("Street");
    auto* st = street->AddComponent<ShapeRenderer>();
    st->sortingLayer = SortingLayer::Background;
    st->sortingOrder = 10;
    st->AddRoundedBox(
        {0, -1.2f}, {20, 2.4f}, 0,
        Paint::Linear({0, 0}, {0, -2.4f}, Color::FromRGB(0x3a3a48), Color::FromRGB(0x1e1e28)));
    // Seven dashes, 3 apart and 1.2 long, leave gaps of 1.8.
    for (int i = -9; i <= 9; i += 3)
        st->AddRoundedBox({static_cast<float>(i), -1.1f}, {1.2f, 0.08f}, 0.04f,
                          Paint::Solid(Color::FromRGB(0xc8c0a0, 0.6f)));

    // Three overlapping cards: the order in layer, not the creation order, decides.
    const uint32_t colours[] = {0xd9534f, 0x5cb85c, 0x5bc0de};
    // The first card made ends up on top, the third in the middle and the second at the back.
    const int orders[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        GameObject* card = e.CreateObject("Card");
        card->transform()->SetPosition(
            {-7.5f + 0.5f * static_cast<float>(i), 4.5f - 0.4f * static_cast<float>(i), 0});
        auto* r = card->AddComponent<ShapeRenderer>();
        r->sortingOrder = orders[i];
        r->AddRoundedBox({0, 0}, {1.4f, 0.9f}, 0.15f, Paint::Solid(Color::FromRGB(colours[i])));
    }

    GameObject* fx = e.CreateObject("Fountain");
    fx->transform()->SetPosition({0, 0.2f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->sortingLayer = SortingLayer::Foreground;
    ps->duration = 1.5f;
    // No steady stream: all the particles come from the burst of 40 at time 0.
    ps->rateOverTime = 0;
    ps->bursts.push_back({0, 40});
    ps->startSpeed = {2.0f, 5.0f};
    ps->startLifetime = {0.8f, 1.4f};
    ps->startSize = {0.06f, 0.16f};
    ps->direction = 90;
    ps->spread = 70;
    ps->gravityModifier = 0.6f;
    ps->shape = ParticleSystem::Shape::Circle;
    ps->startColor = Color::FromRGB(0x9be15d);
    ps->startColor2 = Color::FromRGB(0x3fbf7f);
    ps->sizeOverLifeEnd = 0.2f;
}

} // namespace

void BuildTestingScene(Engine& e) {
    BuildBackdrop(e);
    // The skin goes on the object the demo returns, since it dresses that object and everything
    // below it.
    BuildPhysicsDemo(e, {6.0f, 4.2f}, false)->AddComponent<ColliderSkin>();
    GameObject* walker = e.CreateObject("Walker");
    walker->transform()->SetPosition({-3, 0, 0});
    auto* anim = walker->AddComponent<SkeletonAnimation>();
    // The skeleton is loaded here so that it is ready when Walker's Start sets its animations.
    anim->Initialize("dummy");
    anim->sortingLayer = SortingLayer::Default;
    walker->AddComponent<Walker>();

    GameObject* spinner = e.CreateObject("Spinner");
    spinner->transform()->SetPosition({-4, 4, 0});
    spinner->AddComponent<Spinner>();
    // Ten points that alternate between about 0.5 and 0.2 from the centre, which gives five tips
    // with notches between them.
    const Vector2 star[] = {{0, 0.5f},       {0.12f, 0.15f}, {0.48f, 0.15f},  {0.19f, -0.06f},
                            {0.3f, -0.42f},  {0, -0.2f},     {-0.3f, -0.42f}, {-0.19f, -0.06f},
                            {-0.48f, 0.15f}, {-0.12f, 0.15f}};
    spinner->AddComponent<ShapeRenderer>()->AddPolygon(star,
                                                       Paint::Solid(Color::FromRGB(0xffc94a)));

    GameObject* blinker = e.CreateObject("Blinker");
    blinker->transform()->SetPosition({-1.5f, 2.6f, 0});
    blinker->AddComponent<Blinker>();
    auto* bulb = blinker->AddComponent<ShapeRenderer>();
    bulb->AddRoundedBox({0, -1.2f}, {0.12f, 2.6f}, 0.05f, Paint::Solid(Color::FromRGB(0x2a2a33)));
    bulb->AddEllipse({0, 0.15f}, {0.25f, 0.18f}, Paint::Solid(Color::FromRGB(0x2a2a33)));
    // Has to be the blinker's first child, because that is the one Blinker switches. The post and
    // lamp housing are drawn on the blinker itself and so stay visible while the light is off.
    GameObject* light = e.CreateObject("Light", blinker->transform());
    auto* glow = light->AddComponent<ShapeRenderer>();
    glow->sortingLayer = SortingLayer::Foreground;
    glow->AddEllipse({0, 0}, {0.16f, 0.12f}, Paint::Solid(Color::FromRGB(0xffe9a0)));
    glow->AddEllipse({0, -0.6f}, {1.1f, 0.9f}, Paint::Solid(Color::FromRGB(0xffe9a0, 0.12f)));

    ui::BuildWidgetShowcase(e);
    game::BuildSoundBoard(e);

    GameObject* spawner = e.CreateObject("SparkSpawner");
    spawner->AddComponent<SparkSpawner>();
}

} // namespace scenes
