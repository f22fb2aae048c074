#pragma once
// Physics layers by name, the layer collision matrix, gravity and solver iterations, read from
// assets/data/physics.json. Layer 0 is always "Default".
#include "engine/Math.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class DataFile;

class PhysicsSettings {
public:
    static constexpr int kMaxLayers = 32;

    // Only "Default" (layer 0); every layer collides with every layer; gravity (0, -9.81).
    PhysicsSettings();
    // A missing file, an unknown key, a wrong type, an index out of 0..31, a name used twice
    // or an unknown layer in the matrix throws DataError naming the file and the key.
    static PhysicsSettings Load(const std::filesystem::path& path);
    static PhysicsSettings Parse(std::string_view json, std::string displayName);

    // -1 for a name that is not a layer.
    int NameToLayer(std::string_view name) const;
    // "" for an unnamed layer or an index out of range.
    const std::string& LayerToName(int layer) const;
    // Bits of the named layers; an unknown name is a programming error (GameError).
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    bool Collides(int a, int b) const;
    void SetCollides(int a, int b, bool collide);
    // The layers that layer collides with.
    uint32_t CollisionMask(int layer) const;

    Vector2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;

private:
    static PhysicsSettings FromFile(const DataFile& file);
    std::array<std::string, kMaxLayers> names_;
    std::array<uint32_t, kMaxLayers> matrix_;
};

} // namespace engine
