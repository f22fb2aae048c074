#pragma once
// A transform's local-to-world map as one affine matrix (Transform::TransformPoint walks the
// parent chain on every call; drawables transform many vertices).
#include "engine/Object.h"
#include "engine/render/Shapes.h"

namespace engine {

// Same result as Transform::TransformPoint for every point.
inline Affine2 WorldAffine(const Transform& t) {
    Vector3 p = t.localPosition();
    Vector3 s = t.localScale();
    Affine2 m = Affine2::TRS({p.x, p.y}, t.localRotation(), {s.x, s.y});
    return t.parent() ? WorldAffine(*t.parent()) * m : m;
}

} // namespace engine
