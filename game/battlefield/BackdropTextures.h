#pragma once
// Textures the backdrop paints at load (no image files): soft fog, cloud banks and a star
// field, white with the shape in alpha so a renderer's colour tints them. Each repeats
// seamlessly across its width. Made once per texture store and found by name afterwards.
namespace engine {
class TextureStore;
}

namespace game::BackdropTextures {

int Fog(engine::TextureStore& store);
int Clouds(engine::TextureStore& store);
int Stars(engine::TextureStore& store);
// A soft round light, full at the centre and gone at the edge.
int Glow(engine::TextureStore& store);

} // namespace game::BackdropTextures
