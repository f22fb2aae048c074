#pragma once
// An axis-aligned box in the object's local space (turned with the object).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider2D : public Collider {
public:
    BoxCollider2D() : Collider(ShapeType::Box) {}
    explicit BoxCollider2D(Vector2 size, Vector2 offset = {}, bool trigger = false)
        : Collider(ShapeType::Box) {
        size_ = size;
        SetOffset(offset);
        SetIsTrigger(trigger);
    }
    // Local size before the transform's scale; default 1 × 1.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s) {
        size_ = s;
        ShapeChanged();
    }
};

} // namespace engine
