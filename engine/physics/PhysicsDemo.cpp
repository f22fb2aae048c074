/*
 * Builds a self-running scene: a static floor and ramp, a trigger, and a component that keeps
 * dropping bodies onto them. The dropper creates its bodies once in Start, all inactive; a
 * repeating timer activates one at a time and Update deactivates those that fell too far, so the
 * active flag alone marks a body as free. The trigger callbacks of the physics step drive the
 * light, which recolours its object from the count of overlaps.
 */
#include "engine/physics/PhysicsDemo.h"

#include "engine/ColorTarget.h"
#include "engine/Hash.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderModule.h"

#include <vector>

namespace engine {

void SensorLight::OnTriggerEnter2D(Collider*) {
    ++overlapping;
    ++entered;
    Paint();
}

void SensorLight::OnTriggerExit2D(Collider*) {
    // Keeps the count from going below zero when an exit arrives without a counted enter.
    if (overlapping > 0)
        --overlapping;
    Paint();
}

void SensorLight::HashState(Hasher& h) const {
    h.I32(overlapping);
    h.I32(entered);
}

void SensorLight::Paint() {
    GameObject* o = gameObject();
    for (int i = 0; i < o->componentCount(); ++i)
        if (auto* target = dynamic_cast<IColorTarget*>(o->componentAt(i)))
            target->SetColor(isLit() ? lit : idle);
}

namespace {

// Drops a body every interval from a pool of its children; a body that falls below the floor
// goes back to the pool.
class DemoDropper : public Component {
public:
    // A world position of its own, so moving the root later does not move where bodies appear.
    Vector2 origin;
    float interval = 0.45f;
    float killY = -10;

    void Start() override {
        for (int i = 0; i < kPool; ++i) {
            GameObject* o = engine().CreateObject("DemoBody", transform());
            if (i % 3 == 0) {
                o->AddComponent<CircleCollider2D>(0.3f);
            } else {
                // The width follows i % 4: body 7 is 0.5 + 0.1 × 3 = 0.8 wide.
                o->AddComponent<BoxCollider2D>(Vector2{0.5f + 0.1f * (i % 4), 0.5f});
            }
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->SetAngularDrag(0.2f);
            o->GetComponent<Collider>()->SetBounciness(i % 2 ? 0.3f : 0.0f);
            o->SetActive(false);
            pool_.push_back(o);
        }
        InvokeRepeating("Drop", 0.2f, interval, [this] { Drop(); });
    }

    void Update() override {
        // killY is relative to origin: with origin.y = 2 a body is recycled below world y = -8.
        for (GameObject* o : pool_)
            if (o->activeSelf() && o->transform()->position().y < origin.y + killY)
                o->SetActive(false);
    }

private:
    static constexpr int kPool = 24;
    void Drop() {
        for (GameObject* o : pool_) {
            if (o->activeSelf())
                continue;
            // The pose is set while the body is still inactive, so that it enters the world
            // already in place. The velocities are overwritten afterwards so that none is left
            // from an earlier fall.
            float x = origin.x + engine().random().Range(-4.5f, 4.5f);
            o->transform()->SetPosition({x, origin.y + 5});
            o->transform()->SetRotation(engine().random().Range(0.0f, 90.0f));
            o->SetActive(true);
            auto* rb = o->GetComponent<Rigidbody2D>();
            rb->SetVelocity({engine().random().Range(-1.0f, 1.0f), 0});
            rb->SetAngularVelocity(0);
            // One body per call; when all 24 are active the loop runs out and this drop is
            // skipped.
            return;
        }
    }
    std::vector<GameObject*> pool_;
};

} // namespace

GameObject* BuildPhysicsDemo(Engine& engine, Vector2 origin, bool showOverlay) {
    PhysicsModule* physics = PhysicsModule::Of(engine);
    if (!physics)
        physics = &PhysicsModule::Install(engine);
    if (showOverlay) {
        physics->showColliders = true;
        if (RenderModule* r = engine.GetModule<RenderModule>())
            r->debugLines().enabled = true;
    }

    GameObject* root = engine.CreateObject("PhysicsDemo");
    root->transform()->SetPosition(origin);

    // Floor with a gap on the right, so that some bodies fall through and are recycled.
    GameObject* floor = engine.CreateObject("DemoFloor", root->transform());
    floor->SetTag("Floor");
    floor->transform()->SetLocalPosition({-1.5f, -3});
    floor->AddComponent<BoxCollider2D>(Vector2{9, 0.4f});
    GameObject* ramp = engine.CreateObject("DemoRamp", root->transform());
    ramp->transform()->SetLocalPosition({-5.5f, -1.5f});
    ramp->transform()->SetLocalRotation(-35);
    ramp->AddComponent<BoxCollider2D>(Vector2{3, 0.3f});

    GameObject* sensor = engine.CreateObject("DemoSensor", root->transform());
    sensor->transform()->SetLocalPosition({0, -2.1f});
    sensor->AddComponent<BoxCollider2D>(Vector2{2.5f, 1.4f}, Vector2{}, true);
    sensor->AddComponent<SensorLight>();

    auto* dropper = root->AddComponent<DemoDropper>();
    dropper->origin = origin;
    return root;
}

} // namespace engine
