#pragma once
// A headless engine with a physics module, stepped one 50 Hz physics step per frame, and a
// component that writes every contact call it hears into a shared log.
#include "engine/Error.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    // Runs after the call is logged; may change the world.
    std::function<void(Recorder&, const char* event, Collider* other)> onEvent;
    Collision lastCollision;

    void OnTriggerEnter2D(Collider* o) override { Add("TriggerEnter", o); }
    void OnTriggerStay2D(Collider* o) override { Add("TriggerStay", o); }
    void OnTriggerExit2D(Collider* o) override { Add("TriggerExit", o); }
    void OnCollisionEnter2D(const Collision& c) override {
        lastCollision = c;
        Add("CollisionEnter", c.collider);
    }
    void OnCollisionExit2D(const Collision& c) override {
        lastCollision = c;
        Add("CollisionExit", c.collider);
    }

private:
    void Add(const char* event, Collider* other) {
        log_->push_back(name_ + " " + event + " " + other->gameObject()->name());
        if (onEvent)
            onEvent(*this, event, other);
    }
    std::vector<std::string>* log_;
    std::string name_;
};

class PhysicsTest : public ::testing::Test {
public:
    PhysicsTest() : physics(PhysicsModule::Install(h.engine())) {}

    // One frame of exactly one physics step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            h.Frame(0.02f);
    }
    // Returns the log and clears it.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    GameObject* Make(const std::string& name, Vector2 at) {
        GameObject* o = h->CreateObject(name);
        o->transform()->SetPosition(at);
        return o;
    }
    GameObject* Find(const std::string& name) {
        for (GameObject* o : h->objects())
            if (o && o->name() == name)
                return o;
        return nullptr;
    }
    // A body that floats (no gravity) with a box, and a recorder named like the object.
    GameObject* FloatingBox(const std::string& name, Vector2 at, Vector2 size, bool trigger,
                            RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        GameObject* o = Make(name, at);
        auto* rb = o->AddComponent<Rigidbody2D>(type);
        rb->SetGravityScale(0);
        o->AddComponent<BoxCollider2D>(size, Vector2{}, trigger);
        o->AddComponent<Recorder>(&log, name);
        return o;
    }
    // A collider without a body (static), with a recorder.
    GameObject* StaticBox(const std::string& name, Vector2 at, Vector2 size, bool trigger) {
        GameObject* o = Make(name, at);
        o->AddComponent<BoxCollider2D>(size, Vector2{}, trigger);
        o->AddComponent<Recorder>(&log, name);
        return o;
    }

    std::vector<std::string> log; // outlives the engine, whose teardown still sends exits
    gmtest::Harness h;
    PhysicsModule& physics;
};

} // namespace physics_test
