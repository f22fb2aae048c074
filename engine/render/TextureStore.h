#pragma once
// Textures by id. Pixels stay here (RGBA8, rows top first) so that any backend, including one
// made later for a screenshot, can be given every texture; the render module uploads a
// texture to its backend whenever the texture's revision is newer than what it sent.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextureData {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint32_t revision = 0; // 0: slot free
};

class TextureStore {
public:
    // Made at load time (allocates). Returns the new id. Throws GameError for a size of 0 or
    // a pixel buffer of the wrong length.
    int Create(std::string_view name, int width, int height, std::vector<uint8_t> rgba);
    // Replaces the pixels of a live texture (same size); bumps its revision.
    void Update(int id, const uint8_t* rgba);
    void Release(int id);
    // nullptr for an unknown or released id.
    const TextureData* Get(int id) const;
    // -1 when no live texture has this name.
    int Find(std::string_view name) const;
    int capacity() const { return static_cast<int>(textures_.size()); }

private:
    std::vector<TextureData> textures_;
    uint32_t nextRevision_ = 1;
};

} // namespace engine
