#pragma once
// How a renderer's material colours combine with the colour of its geometry: the main colour
// multiplies, the tint adds its rgb weighted by its own alpha (a clear tint changes nothing;
// a white tint at alpha 1 turns the drawing white, for hit flashes). Alpha is multiplied only.
#include "engine/Math.h"

namespace engine {

constexpr Color ApplyMaterial(Color base, Color main, Color tint) {
    return {base.r * main.r + tint.r * tint.a, base.g * main.g + tint.g * tint.a,
            base.b * main.b + tint.b * tint.a, base.a * main.a};
}

} // namespace engine

namespace engine {
// The additive term of a tint, for Shapes::AppendMesh(..., multiply, add).
constexpr Color TintAdd(Color tint) {
    return {tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, 0};
}
} // namespace engine
