/*
 * Stores each setting on the component first and then, if the collider is registered with a
 * module, has that module carry it into Box2D. Outside the world the value simply waits until
 * ColliderEnabled builds a fixture from it. The fixture pointer doubles as the sign of being in
 * the world, which the queries test before they use it.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

Collider::~Collider() {
    // Normally gone already (OnDisable ran); an engine torn down oddly must not leave a
    // fixture pointing at freed memory.
    if (module_ && fixture_)
        module_->ColliderDisabled(this, false);
}

void Collider::OnEnable() {
    if (PhysicsModule* m = PhysicsModule::Of(engine()))
        m->ColliderEnabled(this);
}

void Collider::OnDisable() {
    if (module_)
        module_->ColliderDisabled(this, true);
}

void Collider::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (module_)
        module_->ColliderReshape(this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again must not rebuild, since that would end the current contacts and
    // begin them anew.
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    if (module_)
        module_->ColliderRebuild(this);
}

void Collider::SetFriction(float f) {
    friction_ = std::max(f, 0.0f);
    if (module_)
        module_->ColliderMaterial(this);
}

void Collider::SetBounciness(float b) {
    bounciness_ = std::max(b, 0.0f);
    if (module_)
        module_->ColliderMaterial(this);
}

void Collider::SetDensity(float d) {
    density_ = std::max(d, 0.0f);
    if (module_)
        module_->ColliderMaterial(this);
}

Bounds Collider::bounds() const {
    const Transform* t = transform();
    Bounds b;
    b.center = t->TransformPoint(offset_);
    if (!fixture_)
        return b;
    Vector3 s = t->lossyScale();
    if (shape_ == ShapeType::Circle) {
        float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
        b.size = {2 * r, 2 * r};
        return b;
    }
    // Half extents of the unturned box; c and sn then widen them to enclose the turned one. A 2 ×
    // 1 box at 90 degrees has c = 0 and sn = 1, giving 1 × 2.
    float hx = std::fabs(size_.x * s.x) * 0.5f, hy = std::fabs(size_.y * s.y) * 0.5f;
    float a = t->rotation() * Deg2Rad;
    float c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    b.size = {2 * (c * hx + sn * hy), 2 * (sn * hx + c * hy)};
    return b;
}

bool Collider::OverlapPoint(Vector2 point) const {
    return fixture_ && fixture_->TestPoint(b2Vec2(point.x, point.y));
}

} // namespace engine
