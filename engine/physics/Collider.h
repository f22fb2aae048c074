#pragma once
// Base of the 2D colliders (BoxCollider2D, CircleCollider2D).
//
// A collider is in the physics world while it is enabled and its object is active. It rides on
// the nearest Rigidbody2D of its object or its parents; without one it is static (it follows
// its transform when moved). Its shape follows the transform's world scale (a negative x
// scale mirrors the offset).
//
// Contacts are delivered after each physics step to every component of the collider's object
// (and of its rigidbody's object, when that is a parent). Disabling the collider or
// deactivating or destroying its object sends the matching OnTriggerExit2D /
// OnCollisionExit2D at once, before it leaves the world; it comes back with no contacts.
#include "engine/Object.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsModule;
class Rigidbody2D;

class Collider : public Component {
public:
    enum class ShapeType : uint8_t { Box, Circle };
    ~Collider() override;

    ShapeType shapeType() const { return shape_; }

    // Centre of the shape in the object's local space (scaled with it).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // A trigger overlaps instead of colliding and reports OnTrigger*; switching sends the
    // exits of the current contacts and starts over.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Surface material. Defaults: friction 0.4, bounciness 0, density 1 (density only shares
    // the body's mass out between its colliders).
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);
    float density() const { return density_; }
    void SetDensity(float d);

    // World-space box around the shape as the transform places it now. Empty (zero size, at
    // the shape's centre) while the collider is disabled or its object inactive.
    Bounds bounds() const;
    // The body the collider rides on, or null when it is static.
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    // Whether the world point lies inside the shape (false when not in the world).
    bool OverlapPoint(Vector2 point) const;
    // Number of colliders it touches or overlaps after the last step.
    int touchingCount() const { return pairCount_; }
    // In the physics world now (enabled, active, and a physics module present).
    bool inWorld() const { return fixture_ != nullptr; }
    // Unique within the physics module; orders contact delivery and query results.
    uint32_t colliderId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ShapeType shape) : shape_(shape) {}
    // Subclasses call this when their size changes.
    void ShapeChanged();

    Vector2 size_{1, 1};  // box
    float radius_ = 0.5f; // circle

private:
    friend class PhysicsModule;
    friend class Rigidbody2D;

    ShapeType shape_;
    Vector2 offset_{};
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    PhysicsModule* module_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* body_ = nullptr; // attached_'s body, or ownBody
    b2Fixture* fixture_ = nullptr;
    bool ownBody_ = false; // body_ is a static body made for this collider
    uint32_t id_ = 0;
    int layer_ = 0;              // layer the fixture was filtered with
    uint32_t syncedVersion_ = 0; // transform version the shape was built from
    Transform* syncedParent_ = nullptr;
    float geom_[5] = {}; // centre x, y, angle, half-width / radius, half-height
    int pairCount_ = 0;
    int listIndex_ = -1; // in the module's collider list
};

} // namespace engine
