#pragma once
// What a sprite renderer shows: a vector shape (a ShapeMesh in local units, usually built
// once at load) or a region of a texture. Copying a Sprite shares its mesh, so frame
// animations swap sprites without allocating.
#include "engine/Math.h"
#include "engine/render/Shapes.h"

#include <memory>

namespace engine {

class TextureStore;

struct Sprite {
    std::shared_ptr<const ShapeMesh> mesh; // vector sprite
    int texture = -1;                      // textured sprite (texture store id)
    Vector2 uv0{0, 0}, uv1{1, 1};          // region, normalised, top-left and bottom-right
    Vector2 size{1, 1};                    // world units (textured sprites)
    Vector2 pivot{0.5f, 0.5f};             // fraction of size at the object's origin

    bool textured() const { return texture >= 0; }
    bool empty() const { return !mesh && texture < 0; }

    static Sprite FromMesh(std::shared_ptr<const ShapeMesh> mesh) {
        Sprite s;
        s.mesh = std::move(mesh);
        return s;
    }
    // A region of a stored texture in pixels (origin top-left), pixelsPerUnit pixels per
    // world unit. Throws GameError for an unknown texture or a region outside it.
    static Sprite FromTexture(const TextureStore& store, int texture, Rect regionPixels,
                              float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f});
};

} // namespace engine
