#pragma once
// A circle; its radius scales with the larger of the transform's x and y scales.
#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider2D : public Collider {
public:
    CircleCollider2D() : Collider(ShapeType::Circle) {}
    explicit CircleCollider2D(float radius, Vector2 offset = {}, bool trigger = false)
        : Collider(ShapeType::Circle) {
        radius_ = radius;
        SetOffset(offset);
        SetIsTrigger(trigger);
    }
    // Local radius before scale; default 0.5.
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
};

} // namespace engine
