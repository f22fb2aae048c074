#pragma once
// A body in the physics world. Its object's transform and the body stay in step both ways:
// after each physics step the transform takes the body's position and rotation, and a change
// of the transform made by anyone else (a teleport) moves the body before the next step,
// keeping its velocity. Colliders on the object and on children without a body of their own
// ride on it.
//
// Properties may be set at any time, also while the object is inactive (they apply when it
// comes back). Forces act on the next physics step; outside the world (inactive object or
// no physics module) they are dropped. Disabling the component takes the body and its
// colliders out of the world (exits are sent) while keeping its state.
//
// Box2D lets two shapes meet only when one of their bodies is dynamic: kinematic and static
// bodies (and colliders without a body) never touch or trigger each other. A trigger that must
// notice static things rides on a Dynamic body with gravity scale 0.
#include "engine/Object.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

class b2Body;

namespace engine {

class Collider;
class PhysicsModule;

class Rigidbody2D : public Component {
public:
    // Room for its colliders now: a pooled body first meets them when activated in a frame.
    Rigidbody2D() { colliders_.reserve(4); }
    explicit Rigidbody2D(RigidbodyType2D type) : Rigidbody2D() { type_ = type; }
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    // Changing the type ends the body's contacts (exits are sent); they begin again on the
    // next step if the shapes still touch.
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    // World units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Multiplies the world's gravity for this body; default 1.
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool f);
    // Total mass of a dynamic body, whatever the size of its colliders; default 1.
    float mass() const { return mass_; }
    void SetMass(float m);
    // Linear and angular damping; defaults 0 and 0.05.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // Whether the body may fall asleep when it comes to rest; default true.
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool allowed);

    // The body's world pose (the transform's after a step); the transform's while outside
    // the world.
    Vector2 position() const;
    float rotation() const; // degrees
    // Teleports body and transform at once.
    void SetPosition(Vector2 p);
    void SetRotation(float degrees);
    // Moves the body to the target over the next physics step (velocity-driven, so it pushes
    // and triggers on its way); meant for kinematic bodies.
    void MovePosition(Vector2 target);
    void MoveRotation(float degrees);
    Vector2 worldCenterOfMass() const;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint,
                            ForceMode2D mode = ForceMode2D::Force);
    // Newton-metres (radians); an impulse changes the angular momentum at once.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    // In the physics world now.
    bool simulated() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void HashState(Hasher& h) const override;

private:
    friend class PhysicsModule;
    friend class Collider;

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    Vector2 velocity_{};
    float angularVelocity_ = 0; // degrees per second
    float gravityScale_ = 1;
    bool fixedRotation_ = false;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool sleepingAllowed_ = true;

    PhysicsModule* module_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;            // riding on this body
    uint32_t syncedVersion_ = 0;                  // transform version the body pose matches
    float lastX_ = 0, lastY_ = 0, lastAngle_ = 0; // pose last written to the transform
    bool moveTarget_ = false;
    bool moveRotation_ = false;
    Vector2 moveTo_{};
    float rotateTo_ = 0;
    Vector2 velocityBeforeMove_{};
    float angularBeforeMove_ = 0;
    int listIndex_ = -1;
};

} // namespace engine
