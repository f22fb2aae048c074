/*
 * Keeps textures in a vector of slots whose index is the texture id, so a released id is handed
 * out again by a later Create. A revision of 0 marks a free slot. Create and Update stamp from one
 * counter shared by all slots, so a texture put in a reused slot still looks newer than the one it
 * replaced.
 */
#include "engine/render/TextureStore.h"

#include "engine/Error.h"

#include <cstring>

namespace engine {

int TextureStore::Create(std::string_view name, int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0)
        throw GameError("Texture '" + std::string(name) + "' has an empty size");
    // Widened before multiplying, so a large size does not overflow int; a 2 x 3 texture needs 24
    // bytes.
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw GameError("Texture '" + std::string(name) + "' pixel buffer does not match its size");
    size_t slot = textures_.size();
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].revision == 0) {
            slot = i;
            break;
        }
    // Growing the vector can move the slots, so a pointer from Get must not be kept across Create.
    if (slot == textures_.size())
        textures_.emplace_back();
    TextureData& t = textures_[slot];
    t.name = std::string(name);
    t.width = width;
    t.height = height;
    t.rgba = std::move(rgba);
    t.revision = nextRevision_++;
    return static_cast<int>(slot);
}

void TextureStore::Update(int id, const uint8_t* rgba) {
    TextureData* t = const_cast<TextureData*>(Get(id));
    if (!t)
        throw GameError("Texture id " + std::to_string(id) + " is not live");
    // The stored size sets the length, so rgba must point to at least width * height * 4 bytes.
    std::memcpy(t->rgba.data(), rgba, t->rgba.size());
    t->revision = nextRevision_++;
}

void TextureStore::Release(int id) {
    TextureData* t = const_cast<TextureData*>(Get(id));
    if (!t)
        return;
    t->revision = 0;
    t->rgba.clear();
    t->rgba.shrink_to_fit();
    t->name.clear();
}

const TextureData* TextureStore::Get(int id) const {
    if (id < 0 || id >= static_cast<int>(textures_.size()))
        return nullptr;
    const TextureData& t = textures_[static_cast<size_t>(id)];
    return t.revision != 0 ? &t : nullptr;
}

int TextureStore::Find(std::string_view name) const {
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].revision != 0 && textures_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace engine
