#pragma once
// The 2D physics world (Box2D 2.4) as an engine module.
//
// Each fixed step (OnFixedStep, after every FixedUpdate; never at time scale 0):
//   1. transforms changed since the last step move their bodies and reshape their colliders;
//      changed layers refilter;
//   2. the world steps; its contact callbacks are only recorded;
//   3. bodies write their pose back to their transforms;
//   4. the recorded contacts are delivered: exits, then enters, each ordered by the pair's
//      collider ids, then OnTriggerStay2D for every trigger pair that began on an earlier step.
// Handlers may create, enable, disable, move and destroy bodies and colliders: the world is
// unlocked by then. A pair removed by a handler gets no further calls in that delivery.
//
// Queries (ray casts, overlaps) write into the caller's buffer and never allocate in steady
// state. Layers and the collision matrix come from assets/data/physics.json.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

class b2World;

namespace engine {

class Collider;
class DebugLines;
class Rigidbody2D;

class PhysicsModule : public EngineModule {
public:
    // Reads assets/data/physics.json from the engine's assets (DataError if it is invalid).
    explicit PhysicsModule(Engine& engine);
    PhysicsModule(Engine& engine, PhysicsSettings settings);
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    // Adds a module built from the engine's assets and returns it.
    static PhysicsModule& Install(Engine& engine);
    // The engine's physics module, or null.
    static PhysicsModule* Of(const Engine& engine);

    // Syncs transforms, steps the world by dt, writes poses back and delivers contacts.
    void OnFixedStep(float dt) override;
    // The overlay key toggles the collider overlay.
    void OnInput() override;
    // Adds collider outlines to the render module's debug lines while the overlay is on.
    void OnLateUpdate() override;

    // --- layers and world settings ---
    const PhysicsSettings& settings() const { return settings_; }
    int NameToLayer(std::string_view name) const { return settings_.NameToLayer(name); }
    const std::string& LayerToName(int layer) const { return settings_.LayerToName(layer); }
    uint32_t GetMask(std::initializer_list<std::string_view> names) const {
        return settings_.GetMask(names);
    }
    // Applies to existing contacts on the next step.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const { return !settings_.Collides(a, b); }
    Vector2 gravity() const;
    void SetGravity(Vector2 g);

    // --- queries (results sorted; at most out.size() written; returns the count written) ---
    // Every collider crossed by the segment origin → origin + direction × distance whose
    // object's layer is in layerMask, nearest first (ties by collider id).
    int RaycastAll(Vector2 origin, Vector2 direction, float distance, std::span<RaycastHit> out,
                   uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Include);
    // The nearest such hit, or an empty hit.
    RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance,
                       uint32_t layerMask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Include);
    // Colliders overlapping a circle / a box turned by angle degrees, ordered by collider id.
    int OverlapCircleAll(Vector2 center, float radius, std::span<Collider*> out,
                         uint32_t layerMask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::Include);
    Collider* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Include);
    int OverlapBoxAll(Vector2 center, Vector2 size, float angle, std::span<Collider*> out,
                      uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Include);
    Collider* OverlapBox(Vector2 center, Vector2 size, float angle, uint32_t layerMask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::Include);
    int OverlapPointAll(Vector2 point, std::span<Collider*> out, uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Include);

    // --- debug overlay ---
    bool showColliders = false;
    Key overlayKey = Key::F3;
    // Outlines of the colliders in the world: solid green, trigger yellow, a trigger that
    // overlaps something red, a sleeping body's grey.
    void AddColliderOutlines(DebugLines& out) const;

    // --- diagnostics ---
    // Hash of every body's pose and velocity and of the contact pairs, in creation order.
    uint64_t WorldHash() const;
    uint64_t stepCount() const { return steps_; }
    int bodyCount() const;
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    // Pairs touching or overlapping after the last delivery.
    int contactPairCount() const;
    // For benchmarks and tests that compare against the bare world.
    b2World& world();

private:
    friend class Collider;
    friend class Rigidbody2D;
    struct Impl;

    // Component hooks.
    void ColliderEnabled(Collider* c);
    void ColliderDisabled(Collider* c, bool deliverExits);
    void ColliderRebuild(Collider* c);
    void ColliderReshape(Collider* c);
    void ColliderMaterial(Collider* c);
    void EnsureBody(Rigidbody2D* rb);
    void BodyEnabled(Rigidbody2D* rb);
    void BodyDisabled(Rigidbody2D* rb, bool deliverExits);
    void BodyGone(Rigidbody2D* rb);
    void BodyTypeChanged(Rigidbody2D* rb);
    void UpdateMass(Rigidbody2D* rb);

    Engine& engine_;
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider*> colliders_;
    uint64_t steps_ = 0;
    uint32_t nextColliderId_ = 1;
};

// Queries and layer look-ups on the current engine's physics module (GameError without one).
namespace Physics2D {
PhysicsModule& Module();
inline int RaycastAll(Vector2 origin, Vector2 direction, float distance, std::span<RaycastHit> out,
                      uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Include) {
    return Module().RaycastAll(origin, direction, distance, out, layerMask, triggers);
}
inline RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance,
                          uint32_t layerMask = kAllLayers,
                          QueryTriggers triggers = QueryTriggers::Include) {
    return Module().Raycast(origin, direction, distance, layerMask, triggers);
}
inline Collider* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = kAllLayers,
                               QueryTriggers triggers = QueryTriggers::Include) {
    return Module().OverlapCircle(center, radius, layerMask, triggers);
}
inline Collider* OverlapBox(Vector2 center, Vector2 size, float angle,
                            uint32_t layerMask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Include) {
    return Module().OverlapBox(center, size, angle, layerMask, triggers);
}
} // namespace Physics2D

namespace LayerMask {
// -1 for an unknown name.
int NameToLayer(std::string_view name);
const std::string& LayerToName(int layer);
// GameError for an unknown name.
uint32_t GetMask(std::initializer_list<std::string_view> names);
} // namespace LayerMask

} // namespace engine
