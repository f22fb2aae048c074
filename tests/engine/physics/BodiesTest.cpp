/*
 * Checks how state passes between transforms, bodies and colliders. A transform set by hand is
 * taken over by the body on the next step, and the body's own motion is then written back to the
 * transform, so the tests change something, call Step and read both sides. Point queries on the
 * physics module show where the shapes really are. The last tests compare world hashes of repeated
 * runs and count the lines of the debug overlay.
 */
#include "PhysicsFixture.h"

#include "engine/Hash.h"
#include "engine/render/RenderModule.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, TeleportedTransformMovesTheBodyAndKeepsItsVelocity) {
    GameObject* o = Make("Box", {0, 10});
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
    Step(10);
    // Ten steps of 0.02 s under 9.81 give about -1.96, the speed that must survive the teleport.
    Vector2 v = rb->velocity();
    ASSERT_LT(v.y, -1.0f);
    EXPECT_FLOAT_EQ(o->transform()->position().y, rb->position().y); // body → transform

    o->transform()->SetPosition({20, 50, 3});
    o->transform()->SetRotation(30);
    Step();
    EXPECT_NEAR(rb->position().x, 20, 1e-4f);
    // Velocity is updated first and the new value moves the body: from -1.96 it becomes about
    // -2.16, which carries the body about 0.043 down from 50.
    EXPECT_NEAR(rb->position().y, 50 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-3f);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
    EXPECT_LT(rb->velocity().y, v.y);           // still falling, a little faster
    EXPECT_EQ(o->transform()->position().z, 3); // depth is the transform's own
    EXPECT_NEAR(o->transform()->position().y, rb->position().y, 1e-5f);

    // The body's own turning reaches the transform.
    rb->SetGravityScale(0);
    // Without drag the turn is exact enough to predict: 90 degrees per second over 50 × 0.02 s
    // adds 90 to the 30 set above.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(90);
    Step(50);
    EXPECT_NEAR(o->transform()->rotation(), 120, 0.5f);
}

TEST_F(PhysicsTest, ChildAndStaticCollidersFollowTheirTransforms) {
    GameObject* parent = Make("Parent", {0, 0});
    parent->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    GameObject* child = h->CreateObject("Child", parent->transform());
    child->transform()->SetLocalPosition({2, 0});
    child->AddComponent<BoxCollider2D>(Vector2{1, 1});
    GameObject* wall = Make("Wall", {0, 10});
    wall->AddComponent<BoxCollider2D>(Vector2{1, 1});

    // The child's collider should end at (5, 0) + (2, 0) = (7, 0) through its parent, and the wall
    // has no body at all, so its shape can follow only from its own transform.
    parent->transform()->SetPosition({5, 0});
    wall->transform()->SetPosition({-5, 0});
    Step();
    EXPECT_EQ(physics.OverlapPointAll({7, 0}, {}), 0); // an empty buffer takes nothing
    Collider* c[2];
    ASSERT_EQ(physics.OverlapPointAll({7, 0}, c), 1);
    EXPECT_EQ(c[0]->gameObject(), child);
    ASSERT_EQ(physics.OverlapPointAll({-5, 0}, c), 1);
    EXPECT_EQ(c[0]->gameObject(), wall);
    // The wall's old place must be empty, which shows that the shape was moved and not added a
    // second time.
    EXPECT_EQ(physics.OverlapPointAll({0, 10}, c), 0);

    // Moving the child under its body reshapes the body's collider in place.
    child->transform()->SetLocalPosition({0, 3});
    Step();
    ASSERT_EQ(physics.OverlapPointAll({5, 3}, c), 1);
    EXPECT_EQ(c[0]->gameObject(), child);
}

TEST_F(PhysicsTest, BodiesTakeOverAndGiveBackColliders) {
    // A body added at run time carries the colliders that were static until then.
    GameObject* o = Make("Crate", {0, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* rb = o->AddComponent<Rigidbody2D>();
    // The body takes the collider over as soon as it is added, with no step in between.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Step(10);
    EXPECT_LT(o->transform()->position().y, -0.1f);
    Collider* c[2];
    EXPECT_EQ(physics.OverlapPointAll(o->transform()->position(), c), 1);

    // A child taken out from under a body that is destroyed in the same frame stays in.
    GameObject* parent = Make("Holder", {5, 0});
    parent->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    GameObject* child = h->CreateObject("Held", parent->transform());
    auto* held = child->AddComponent<CircleCollider2D>(0.5f);
    EXPECT_EQ(held->attachedRigidbody(), parent->GetComponent<Rigidbody2D>());
    // The order matters: the child leaves first, then its former parent is destroyed, while the
    // collider may still hang on the old body. It has to end up static at (5, 0), not vanish with
    // that body.
    child->transform()->SetParent(nullptr);
    h->Destroy(parent);
    h->time().timeScale = 0; // the body goes at the end of a frame with no step before it
    h.Frame();
    h->time().timeScale = 1;
    EXPECT_TRUE(held->inWorld());
    EXPECT_EQ(held->attachedRigidbody(), nullptr);
    EXPECT_EQ(physics.OverlapPointAll({5, 0}, c), 1);
}

TEST_F(PhysicsTest, ShapesFollowScaleAndBoundsAreEmptyOutsideTheWorld) {
    GameObject* o = Make("Case", {1, 2});
    // The second vector is the offset, so the centre is (1, 2) + (1, 0) = (2, 2).
    auto* box = o->AddComponent<BoxCollider2D>(Vector2{2, 1}, Vector2{1, 0});
    Bounds b = box->bounds();
    EXPECT_EQ(b.center, Vector2(2, 2));
    EXPECT_EQ(b.size, Vector2(2, 1));

    // The offset scales with its sign and the size without it: centre x is 1 + 1 × -2 = -1, and
    // the size is 2 × 2 by 1 × 3.
    o->transform()->SetLocalScale({-2, 3, 1}); // mirrored: the offset flips side
    b = box->bounds();
    EXPECT_EQ(b.center, Vector2(-1, 2));
    EXPECT_EQ(b.size, Vector2(4, 3));
    Step();
    Collider* c[2];
    // The box now spans x from -3 to 1 and y from 0.5 to 3.5, so the first point lies just inside
    // a corner. The second is where the centre would be if the scale were 2 and not -2.
    EXPECT_EQ(physics.OverlapPointAll({-2.9f, 3.4f}, c), 1);
    EXPECT_EQ(physics.OverlapPointAll({3.0f, 2.0f}, c), 0);

    auto* circle = o->AddComponent<CircleCollider2D>(0.5f);
    // A circle can't become an ellipse, so the larger factor counts for both axes: 0.5 × 3 × 2 =
    // 3.
    EXPECT_EQ(circle->bounds().size, Vector2(3, 3)); // radius × the larger scale

    o->SetActive(false); // a case measured before it is shown has no width
    EXPECT_EQ(box->bounds().size, Vector2(0, 0));
    o->SetActive(true);
    EXPECT_EQ(box->bounds().size, Vector2(4, 3));
}

TEST_F(PhysicsTest, ForcesImpulsesAndMassActAsDocumented) {
    GameObject* o = Make("Body", {0, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>(Vector2{3, 3}); // size does not change the mass
    rb->SetGravityScale(0);
    rb->SetMass(2);
    // An impulse acts at once and needs no step: 4 / 2 = 2.
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
    rb->SetVelocity({0, 0});
    // The default mode only takes effect in the next step, where 100 / 2 × 0.02 adds 1 to the
    // velocity.
    rb->AddForce({100, 0}); // over one step: Δv = F / m × dt
    Step();
    EXPECT_NEAR(rb->velocity().x, 100.0f / 2 * 0.02f, 1e-4f);
    rb->SetVelocity({0, 0});
    rb->AddForceAtPosition({0, 1}, {1.5f, 0}, ForceMode2D::Impulse); // off-centre: it spins
    EXPECT_GT(rb->angularVelocity(), 1);
    rb->SetFixedRotation(true);
    // The spin left by the first push is cleared, so the check below sees only what the second one
    // adds.
    rb->SetAngularVelocity(0);
    rb->AddForceAtPosition({0, 1}, {1.5f, 0}, ForceMode2D::Impulse);
    EXPECT_EQ(rb->angularVelocity(), 0);
}

TEST_F(PhysicsTest, KinematicMovePositionGetsThereInOneStep) {
    GameObject* o = Make("Platform", {0, 0});
    auto* rb = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    o->AddComponent<BoxCollider2D>();
    Step(5);
    EXPECT_EQ(rb->position(), Vector2(0, 0)); // no gravity on kinematic bodies
    // The target is reached within the step and the velocity reads zero afterwards, so the
    // platform does not drift on past it.
    rb->MovePosition({1, 0.5f});
    Step();
    EXPECT_NEAR(o->transform()->position().x, 1, 1e-4f);
    EXPECT_NEAR(o->transform()->position().y, 0.5f, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
}

TEST_F(PhysicsTest, StateSetWhileInactiveHoldsWhenTheObjectReturns) {
    GameObject* o = Make("Projectile", {0, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>(0.1f);
    rb->SetGravityScale(0);
    rb->SetVelocity({5, 0});
    Step(2);
    o->SetActive(false);
    // Both writes happen while the object is out of the world. They must replace the old velocity
    // of 5 and the old place, or the object would come back moving sideways.
    rb->SetVelocity({0, 0});
    o->transform()->SetPosition({-3, 1}); // back at the pool's spot
    Step(3);
    EXPECT_EQ(o->transform()->position().x, -3);
    o->SetActive(true);
    // One step at speed 2 gives y = 1 + 2 × 0.02 = 1.04, and an unchanged x shows that the old
    // velocity is gone.
    rb->SetVelocity({0, 2});
    Step();
    EXPECT_NEAR(o->transform()->position().x, -3, 1e-5f);
    EXPECT_NEAR(o->transform()->position().y, 1.04f, 1e-4f);
}

TEST_F(PhysicsTest, BodiesAtRestFallAsleepAndWakeOnRequest) {
    StaticBox("Floor", {0, -0.5f}, {20, 1}, false);
    GameObject* o = Make("Case", {0, 0.6f});
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
    // 150 steps are three seconds, time enough to land on the floor (its top is at y = 0), settle
    // and fall asleep.
    Step(150);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    // The same wait as before, but with sleeping forbidden the body must stay awake although it
    // rests.
    rb->SetSleepingAllowed(false);
    Step(150);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(PhysicsTest, NothingStepsWhileTheTimeScaleIsZero) {
    StaticBox("Sensor", {0, 0}, {2, 2}, true);
    GameObject* o = FloatingBox("Mover", {0, 5}, {1, 1}, false);
    auto* rb = o->GetComponent<Rigidbody2D>();
    // FloatingBox turns gravity off. It is turned on again here so that a step taken during the
    // freeze would visibly move the box.
    rb->SetGravityScale(1);
    Step(3);
    h->time().timeScale = 0;
    uint64_t steps = physics.stepCount();
    Vector3 at = o->transform()->position();
    o->transform()->SetPosition({0, 0}); // moved into the sensor while frozen
    for (int i = 0; i < 30; ++i)
        h.Frame();
    EXPECT_EQ(physics.stepCount(), steps);
    // The hand-set position has to survive the frozen frames and not be overwritten by the body's
    // older place. Only z is kept from before.
    EXPECT_EQ(o->transform()->position(), Vector3(0, 0, at.z));
    EXPECT_TRUE(log.empty());
    h->time().timeScale = 1;
    Step();
    EXPECT_EQ(physics.stepCount(), steps + 1);
    EXPECT_EQ(log.size(), 2u); // the enters come with the first step
}

// Boxes and circles dropped at seeded places onto a floor, with a sensor among them.
uint64_t RunScene(uint64_t seed, int frames, uint64_t* engineHash) {
    // Each call gets its own engine, so two runs share nothing but the seed and the frame count.
    gmtest::Harness h(seed);
    PhysicsModule& physics = PhysicsModule::Install(h.engine());
    GameObject* floor = h->CreateObject("Floor");
    floor->transform()->SetPosition({0, -1});
    floor->AddComponent<BoxCollider2D>(Vector2{30, 1});
    GameObject* sensor = h->CreateObject("Sensor");
    sensor->AddComponent<BoxCollider2D>(Vector2{4, 2}, Vector2{}, true);
    for (int i = 0; i < 40; ++i) {
        GameObject* o = h->CreateObject("Body");
        // The x positions are drawn from the engine's seeded generator, so the order of the draws
        // is part of the scene. The heights rise by 0.7 per body, from 2 to 29.3.
        o->transform()->SetPosition({h->random().Range(-5.0f, 5.0f), 2.0f + i * 0.7f});
        o->AddComponent<Rigidbody2D>();
        if (i % 3 == 0)
            o->AddComponent<CircleCollider2D>(0.3f);
        else
            o->AddComponent<BoxCollider2D>(Vector2{0.6f, 0.9f});
    }
    for (int i = 0; i < frames; ++i)
        h.Frame();
    *engineHash = h->StateHash();
    return physics.WorldHash();
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameWorldHash) {
    // The first two runs must agree in both hashes. The third differs only in its seed and guards
    // against a hash that is constant.
    uint64_t e1 = 0, e2 = 0, e3 = 0;
    uint64_t a = RunScene(7, 240, &e1);
    uint64_t b = RunScene(7, 240, &e2);
    uint64_t c = RunScene(8, 240, &e3);
    EXPECT_EQ(a, b);
    EXPECT_EQ(e1, e2);
    EXPECT_NE(a, c); // the hash does see the world
    EXPECT_NE(e1, e3);
}

TEST_F(PhysicsTest, OverlayKeyTogglesColliderOutlines) {
    auto* render = h->AddModule(std::make_unique<RenderModule>(h.engine()));
    StaticBox("Sensor", {0, 0}, {2, 2}, true);
    FloatingBox("Mover", {0.5f, 0}, {1, 1}, false);
    Make("Ball", {5, 0})->AddComponent<CircleCollider2D>(0.5f);
    Step();
    // The module's hooks are called directly here and below, so the lines can be read right after
    // they were added.
    physics.OnLateUpdate(); // off: adds nothing
    EXPECT_TRUE(render->debugLines().lines().empty());

    // The key has to be down before OnInput looks at it, and the toggle must switch on both the
    // module's flag and the line drawing.
    h->input().SetKey(physics.overlayKey, true);
    physics.OnInput();
    EXPECT_TRUE(physics.showColliders);
    EXPECT_TRUE(render->debugLines().enabled);
    physics.OnLateUpdate();
    const auto& lines = render->debugLines().lines();
    ASSERT_EQ(lines.size(), 4u + 4u + 24u); // two boxes, one circle
    // The sensor lights up while something overlaps it.
    EXPECT_EQ(lines[0].color, PackColor(Color(1.0f, 0.2f, 0.2f)));
    // The sensor was created first and its outline starts at the lower left corner, (-1, -1) for a
    // 2 × 2 box at the origin.
    EXPECT_NEAR(lines[0].a.x, -1, 1e-4f);
    EXPECT_NEAR(lines[0].a.y, -1, 1e-4f);
}

} // namespace
} // namespace physics_test
