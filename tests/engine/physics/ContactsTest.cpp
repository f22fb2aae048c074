/*
 * Checks which contact calls are sent, to whom, in which order and at which moment. Recorders on
 * the objects write each call into the fixture's log, and Take empties it, so a comparison covers
 * just what was heard since the previous one. A table of frame-by-frame cases runs through a
 * single parameterised test: change the scene, step, compare. The tests after it cover collision
 * data, child colliders, layers and allocations.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// A static trigger "Sensor" and a floating solid "Mover" that teleports in and out of it.
struct Scene {
    // Lets a handler reach the fixture, for instance to create another box in the middle of a
    // step.
    PhysicsTest& t;
    GameObject* sensor;
    GameObject* mover;
    // The unit box then covers x from 0 to 1, well inside the sensor's -1 to 1. At x = 10 it is
    // far clear of it.
    void In() { mover->transform()->SetPosition({0.5f, 0}); }
    void Out() { mover->transform()->SetPosition({10, 0}); }
    Recorder* SensorRec() { return sensor->GetComponent<Recorder>(); }
    Recorder* MoverRec() { return mover->GetComponent<Recorder>(); }
};

// One change and one step. A null function means that the step runs with nothing changed.
struct Frame {
    std::function<void(Scene&)> before; // run between frames; its immediate calls are logged too
    std::vector<std::string> expect;    // calls heard, in order, by the end of the frame
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
};

// The order inside each pair counts, as the logs are compared as whole lists: the sensor hears
// first, then the mover.
const std::vector<std::string> kEnter = {"Sensor TriggerEnter Mover", "Mover TriggerEnter Sensor"};
const std::vector<std::string> kStay = {"Sensor TriggerStay Mover", "Mover TriggerStay Sensor"};
const std::vector<std::string> kExit = {"Sensor TriggerExit Mover", "Mover TriggerExit Sensor"};

// Each case runs as a test of its own with a fresh engine, so no contact or handler carries over
// to the next.
class ContactSequence : public PhysicsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ContactSequence, DeliversCallsInOrder) {
    Scene s{*this, StaticBox("Sensor", {0, 0}, {2, 2}, true),
            FloatingBox("Mover", {10, 0}, {1, 1}, false)};
    const Case& c = GetParam();
    // The change runs before Step and the log is taken after it, so calls sent at once by the
    // change come ahead of those from the step in the same list.
    for (size_t i = 0; i < c.frames.size(); ++i) {
        if (c.frames[i].before)
            c.frames[i].before(s);
        Step();
        EXPECT_EQ(Take(), c.frames[i].expect) << c.name << ", frame " << i + 1;
    }
}

// The first list is taken by value, so the shared constants stay as they are.
std::vector<std::string> Cat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Handlers that capture the scene by reference touch it only on TriggerEnter. Keep it so in new
// cases: the engine's teardown can still send exits after the test body, and the scene, have
// ended.
const Case kCases[] = {
    {"overlap begins, stays three steps, ends",
     {{[](Scene& s) { s.In(); }, kEnter},
      {nullptr, kStay},
      {nullptr, kStay},
      {nullptr, kStay},
      {[](Scene& s) { s.Out(); }, kExit},
      {nullptr, {}}}},
    {"object deactivated while overlapping, then back out of its pool with no stale contact",
     {{[](Scene& s) { s.In(); }, kEnter},
      {nullptr, kStay},
      {[](Scene& s) { s.mover->SetActive(false); }, kExit},
      {nullptr, {}},
      {[](Scene& s) { s.mover->SetActive(true); }, kEnter},
      {nullptr, kStay}}},
    {"collider disabled while overlapping, then enabled",
     {{[](Scene& s) { s.In(); }, kEnter},
      {[](Scene& s) { s.mover->GetComponent<BoxCollider2D>()->SetEnabled(false); }, kExit},
      {nullptr, {}},
      {[](Scene& s) { s.mover->GetComponent<BoxCollider2D>()->SetEnabled(true); }, kEnter}}},
    {"rigidbody disabled while overlapping, then enabled",
     {{[](Scene& s) { s.In(); }, kEnter},
      {[](Scene& s) { s.mover->GetComponent<Rigidbody2D>()->SetEnabled(false); }, kExit},
      {nullptr, {}},
      {[](Scene& s) { s.mover->GetComponent<Rigidbody2D>()->SetEnabled(true); }, kEnter}}},
    {"body type changed while overlapping: exits now, enters again on the next step",
     {{[](Scene& s) { s.In(); }, kEnter},
      {[](Scene& s) {
           // The type ends where it began, yet the contact must not survive: the changes send one
           // exit pair between them, and the step finds the overlap afresh.
           s.mover->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
           s.mover->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
       },
       Cat(kExit, kEnter)},
      {nullptr, kStay}}},
    {"object destroyed inside its own enter handler: the other side hears the exit once",
     {{[](Scene& s) {
           // The mover is the second to hear the enter, so both enters are logged before it goes.
           // Only the sensor is told of the exit.
           s.MoverRec()->onEvent = [](Recorder& r, const char* e, Collider*) {
               if (std::string(e) == "TriggerEnter")
                   r.engine().Destroy(r.gameObject());
           };
           s.In();
       },
       Cat(kEnter, {"Sensor TriggerExit Mover"})},
      {nullptr, {}},
      {nullptr, {}}}},
    {"handler disables the other collider before it heard the enter",
     {{[](Scene& s) {
           // The sensor hears first and switches the mover's collider off. The mover then gets
           // neither the enter nor an exit, while the sensor, which did hear the enter, gets its
           // exit.
           s.SensorRec()->onEvent = [&s](Recorder&, const char* e, Collider*) {
               if (std::string(e) == "TriggerEnter")
                   s.mover->GetComponent<BoxCollider2D>()->SetEnabled(false);
           };
           s.In();
       },
       {"Sensor TriggerEnter Mover", "Sensor TriggerExit Mover"}},
      {nullptr, {}}}},
    {"body created inside a handler joins on the next step",
     {{[](Scene& s) {
           // The test for the mover keeps the spawned box's own enter from spawning another. The
           // new box spans x from -1.2 to -0.2, so it overlaps the sensor but not the mover at 0
           // to 1.
           s.SensorRec()->onEvent = [&s](Recorder&, const char* e, Collider* other) {
               if (std::string(e) == "TriggerEnter" && other->gameObject() == s.mover)
                   s.t.FloatingBox("Spawned", {-0.7f, 0}, {1, 1}, false);
           };
           s.In();
       },
       kEnter},
      {nullptr, Cat({"Sensor TriggerEnter Spawned", "Spawned TriggerEnter Sensor"}, kStay)},
      {nullptr, Cat(kStay, {"Sensor TriggerStay Spawned", "Spawned TriggerStay Sensor"})}}},
    {"handler teleports the other away: exit on the next step",
     {{[](Scene& s) {
           // The overlap was already found in this step, so the mover still hears its enter
           // although it has been moved by then. The next step notices the gap.
           s.SensorRec()->onEvent = [&s](Recorder&, const char* e, Collider*) {
               if (std::string(e) == "TriggerEnter")
                   s.Out();
           };
           s.In();
       },
       kEnter},
      {nullptr, kExit},
      {nullptr, {}}}},
};

// A new row in the table becomes a new test without further code.
INSTANTIATE_TEST_SUITE_P(Table, ContactSequence, ::testing::ValuesIn(kCases));

TEST_F(PhysicsTest, CollisionEnterAndExitCarryTheContact) {
    GameObject* floor = StaticBox("Floor", {0, -0.5f}, {20, 1}, false);
    GameObject* box = Make("Box", {0, 1});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>(Vector2{1, 1});
    auto* boxRec = box->AddComponent<Recorder>(&log, "Box");
    auto* floorRec = floor->GetComponent<Recorder>();

    // The box falls 0.5 before it touches, about 16 steps. The loop stops at the first call so
    // that the log holds the landing alone, and 60 steps bound the wait.
    for (int i = 0; i < 60 && log.empty(); ++i)
        Step();
    ASSERT_EQ(Take(),
              (std::vector<std::string>{"Floor CollisionEnter Box", "Box CollisionEnter Floor"}));
    // A reference into the recorder, whose value is replaced by the next collision call. It must
    // not be read after the exit further down.
    const Collision& hit = boxRec->lastCollision;
    // Seen from the receiver: otherCollider is its own collider, and collider is the one it met.
    EXPECT_EQ(hit.otherCollider, box->GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr); // the floor is static
    EXPECT_GT(hit.contactCount, 0);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f); // from the floor towards the box
    EXPECT_NEAR(hit.point.y, 0, 0.05f);
    EXPECT_LT(hit.relativeVelocity.y, -0.5f); // the box was falling onto it
    // The floor gets the same contact seen from its side, with the normal and the relative
    // velocity reversed.
    EXPECT_NEAR(floorRec->lastCollision.normal.y, -1, 1e-4f);
    EXPECT_NEAR(floorRec->lastCollision.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
    EXPECT_EQ(floorRec->lastCollision.rigidbody, box->GetComponent<Rigidbody2D>());

    Step(30); // resting: no stay calls for collisions, no exit
    EXPECT_TRUE(Take().empty());
    // Lifting the box off ends the contact in the next step, with no separating motion in between.
    box->transform()->SetPosition({0, 5});
    Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Floor CollisionExit Box", "Box CollisionExit Floor"}));
}

TEST_F(PhysicsTest, ContactsReachEveryComponentOfColliderAndBodyObjects) {
    StaticBox("Sensor", {0, 0}, {2, 2}, true);
    // The body sits on the parent and the collider on the child, and the parent carries two
    // recorders to show that both are called.
    GameObject* parent = Make("Zombie", {10, 0});
    parent->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    parent->AddComponent<Recorder>(&log, "ZombieA");
    parent->AddComponent<Recorder>(&log, "ZombieB");
    GameObject* child = h->CreateObject("Hitbox", parent->transform());
    child->transform()->SetLocalPosition({0, 0});
    child->AddComponent<BoxCollider2D>(Vector2{1, 1});
    child->AddComponent<Recorder>(&log, "Hitbox");
    EXPECT_EQ(child->GetComponent<BoxCollider2D>()->attachedRigidbody(),
              parent->GetComponent<Rigidbody2D>());

    parent->transform()->SetPosition({0.5f, 0});
    Step();
    // The sensor hears of one contact, named after the collider's object and not the body's. On
    // the other side the collider's object is called first, then the components on the body's
    // object in the order they were added.
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "Sensor TriggerEnter Hitbox", "Hitbox TriggerEnter Sensor",
                          "ZombieA TriggerEnter Sensor", "ZombieB TriggerEnter Sensor"}));
}

TEST_F(PhysicsTest, SwitchingTriggerToSolidEndsTheOverlapAndStartsACollision) {
    // A zombie's trigger stops being one when it dies and lies on the floor as a solid body.
    StaticBox("Floor", {0, -0.5f}, {20, 1}, false);
    // The box reaches down to 0.45 - 0.5 = -0.05, a little into the floor whose top is at 0.
    // Without gravity it stays there as a trigger.
    GameObject* z = Make("Zombie", {0, 0.45f});
    z->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* col = z->AddComponent<BoxCollider2D>(Vector2{1, 1}, Vector2{}, true);
    z->AddComponent<Recorder>(&log, "Zombie");
    Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Floor TriggerEnter Zombie", "Zombie TriggerEnter Floor"}));
    col->SetIsTrigger(false);
    // No step has run since the switch, so these exits must come from SetIsTrigger itself.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Floor TriggerExit Zombie", "Zombie TriggerExit Floor"}));
    z->GetComponent<Rigidbody2D>()->SetGravityScale(1);
    Step(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Floor CollisionEnter Zombie",
                                                "Zombie CollisionEnter Floor"}));
}

TEST_F(PhysicsTest, LayerChangeEndsContactsTheMatrixForbids) {
    int enemies = physics.NameToLayer("Enemies");
    int dead = physics.NameToLayer("DeadBody");
    int player = physics.NameToLayer("Player");
    ASSERT_GE(enemies, 0);
    // The rest of the test leans on this pair being ignored from the start.
    ASSERT_TRUE(physics.GetIgnoreLayerCollision(dead, player));
    GameObject* p = StaticBox("Player", {0, 0}, {2, 2}, true);
    p->SetLayer(player);
    GameObject* z = FloatingBox("Zombie", {0.5f, 0}, {1, 1}, false);
    z->SetLayer(enemies);
    Step();
    // Two calls are one enter for each side.
    EXPECT_EQ(Take().size(), 2u);
    z->SetLayer(dead);
    Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Player TriggerExit Zombie", "Zombie TriggerExit Player"}));
    // Once ended, the forbidden contact must stay silent, with no stays and no second exit.
    Step(2);
    EXPECT_TRUE(Take().empty());

    // The matrix itself may change at run time too.
    z->SetLayer(enemies);
    Step();
    EXPECT_EQ(Take().size(), 2u);
    // Without a third argument the pair is ignored from now on. The false below allows it again,
    // and the overlap that was there all along begins anew.
    physics.IgnoreLayerCollision(enemies, player);
    Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Player TriggerExit Zombie", "Zombie TriggerExit Player"}));
    physics.IgnoreLayerCollision(enemies, player, false);
    Step();
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichPairsMeet) {
    struct Row {
        const char* a;
        const char* b;
        bool meet;
    };
    const Row rows[] = {
        {"Enemies", "Player", true},      {"Enemies", "Enemies", false},
        {"DeadBody", "Player", false},    {"DeadBody", "Floor", true},
        {"Casings", "Floor", true},       {"Casings", "Enemies", false},
        {"Projectiles", "Enemies", true}, {"Projectiles", "Player", false},
    };
    float x = 0;
    // The pairs stand 10 apart and reach from x - 1 to x + 1, so no pair can touch its neighbour
    // and a single step serves the whole table.
    for (const Row& r : rows) {
        GameObject* a = StaticBox(std::string("A-") + r.a, {x, 0}, {2, 2}, true);
        a->SetLayer(physics.NameToLayer(r.a));
        GameObject* b = FloatingBox(std::string("B-") + r.b, {x + 0.5f, 0}, {1, 1}, false);
        b->SetLayer(physics.NameToLayer(r.b));
        x += 10;
    }
    Step();
    std::vector<std::string> heard = Take();
    for (const Row& r : rows) {
        // The names carry the layers, so the line heard by the sensor tells which row it belongs
        // to.
        std::string line = std::string("A-") + r.a + " TriggerEnter B-" + r.b;
        bool found = std::find(heard.begin(), heard.end(), line) != heard.end();
        EXPECT_EQ(found, r.meet) << r.a << " / " << r.b;
    }
}

// Counts calls without building strings, as Recorder does for its log, so the listener adds no
// allocations to those being measured.
class Counter : public Component {
public:
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter2D(Collider*) override { ++enters; }
    void OnTriggerStay2D(Collider*) override { ++stays; }
    void OnTriggerExit2D(Collider*) override { ++exits; }
};

TEST_F(PhysicsTest, SteadyStepsWithContactsDoNotAllocate) {
    Counter* counter = nullptr;
    for (int i = 0; i < 20; ++i) {
        // The sensors overlap heavily: mover i meets sensor j while |i - j| × 0.5 is below 1.5, so
        // up to two places to each side. The starting places alone give 20 + 38 + 36 = 94 such
        // pairs, well above the 40 asked for below.
        GameObject* s = Make("S", {i * 0.5f, 0});
        s->AddComponent<BoxCollider2D>(Vector2{2, 2}, Vector2{}, true);
        GameObject* m = Make("M", {i * 0.5f, 0.2f});
        m->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        m->AddComponent<BoxCollider2D>(Vector2{1, 1});
        // Ends up pointing to the last mover's counter, which serves as a sample for all.
        counter = m->AddComponent<Counter>();
    }
    Step(5); // enters, buffers warm
    ASSERT_GT(physics.contactPairCount(), 40);
    int stays = counter->stays;
    // The count is taken after the warm-up, and the loop calls the physics step directly, so that
    // the rest of a frame does not enter into the result.
    uint64_t before = gmtest::ThreadAllocationCount();
    for (int i = 0; i < 10; ++i)
        physics.OnFixedStep(0.02f);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    EXPECT_GT(counter->stays, stays); // the steps did deliver
}

} // namespace
} // namespace physics_test
