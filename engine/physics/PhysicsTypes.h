#pragma once
// Value types shared by the physics components, the module and its queries.
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class Collider;
class GameObject;
class Rigidbody2D;
class Transform;

// Every layer; masks are bit sets of layer indices (1u << layer).
constexpr uint32_t kAllLayers = 0xffffffffu;

// Whether queries report trigger colliders.
enum class QueryTriggers : uint8_t { Include, Exclude };

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };

// Force: applied over the next physics step (divided by mass, times the step).
// Impulse: an immediate change of momentum.
enum class ForceMode2D : uint8_t { Force, Impulse };

// A world-space axis-aligned box.
struct Bounds {
    Vector2 center;
    Vector2 size;
    Vector2 extents() const { return size * 0.5f; }
    Vector2 min() const { return center - extents(); }
    Vector2 max() const { return center + extents(); }
    bool Contains(Vector2 p) const {
        Vector2 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y;
    }
};

// One ray-cast hit. A ray that starts inside a collider hits it at distance 0 with the normal
// facing back along the ray.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0; // from the origin, world units
    float fraction = 0; // distance / cast length
    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody2D* rigidbody() const;
};

// What OnCollisionEnter2D / OnCollisionExit2D receive. Named from the receiver's side:
// `collider` is the other object's collider, `otherCollider` the receiver's own.
struct Collision {
    Collider* collider = nullptr;
    Collider* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr; // the other collider's body, or null for a static one
    // First contact point (world) and the contact normal, pointing from the other collider
    // towards the receiver (up for a box landing on a floor). Zero on exit.
    Vector2 point;
    Vector2 normal;
    int contactCount = 0;
    // Receiver's velocity minus the other's, at the moment the contact began or ended.
    Vector2 relativeVelocity;
    GameObject* gameObject() const; // the other collider's object
    Transform* transform() const;
};

} // namespace engine
