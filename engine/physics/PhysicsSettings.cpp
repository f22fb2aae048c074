/*
 * Builds a validated layer table and collision matrix from JSON, then answers lookups on them.
 * Load and Parse differ only in where the text comes from; both end in FromFile, which names the
 * layers before it reads the collision pairs, because the pairs refer to layers by name. The
 * matrix holds one 32-bit row per layer and stays symmetric, since SetCollides writes both rows.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/Data.h"
#include "engine/Error.h"

namespace engine {

namespace {
bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsSettings::kMaxLayers;
}
} // namespace

PhysicsSettings::PhysicsSettings() {
    names_[0] = "Default";
    matrix_.fill(0xffffffffu);
}

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& path) {
    return FromFile(DataFile::Load(path));
}

PhysicsSettings PhysicsSettings::Parse(std::string_view json, std::string displayName) {
    return FromFile(DataFile::Parse(json, std::move(displayName)));
}

PhysicsSettings PhysicsSettings::FromFile(const DataFile& file) {
    DataObject root = file.Root();
    PhysicsSettings s;
    if (root.Has("gravity"))
        s.gravity = root.Vec2("gravity");
    s.velocityIterations = root.Int("velocityIterations", 1, 100, 8);
    s.positionIterations = root.Int("positionIterations", 1, 100, 3);

    DataObject layers = root.Object("layers");
    // The constructor has already named layer 0, which would make the file's own "Default" entry
    // look like a duplicate.
    s.names_[0].clear();
    for (const std::string& name : layers.Keys()) {
        int index = layers.Int(name, 0, kMaxLayers - 1);
        // An empty string in names_ marks a free slot, so an empty name would leave its layer
        // looking unused.
        if (name.empty())
            layers.Fail(name, "expected a non-empty layer name");
        if (!s.names_[static_cast<size_t>(index)].empty())
            layers.Fail(name, "layer " + std::to_string(index) + " is already named \"" +
                                  s.names_[static_cast<size_t>(index)] + "\"");
        // Rejects both mismatches: {"Player": 0} compares true with false, {"Default": 3} compares
        // false with true.
        if ((index == 0) != (name == "Default"))
            layers.Fail(name, "layer 0 must be named \"Default\"");
        s.names_[static_cast<size_t>(index)] = name;
    }
    if (s.names_[0].empty())
        layers.Fail("Default", "missing key");
    layers.Finish();

    if (root.Has("ignoreCollisions")) {
        DataObject pairs = root.Array("ignoreCollisions");
        for (size_t i = 0; i < pairs.Size(); ++i) {
            DataObject pair = pairs.At(i);
            if (!pair.IsArray() || pair.Size() != 2)
                pairs.Fail("[" + std::to_string(i) + "]",
                           "expected a pair of layer names [\"A\", \"B\"]");
            int ab[2];
            for (size_t k = 0; k < 2; ++k) {
                DataObject item = pair.At(k);
                if (!item.IsString())
                    pairs.Fail("[" + std::to_string(i) + "]", "expected layer names as strings");
                ab[k] = s.NameToLayer(item.AsString());
                // Checked here so that the error names the entry in the file; SetCollides would
                // only report an index out of range.
                if (ab[k] < 0)
                    pairs.Fail("[" + std::to_string(i) + "]",
                               "unknown layer \"" + item.AsString() + "\"");
            }
            // A pair that repeats one name stops that layer from colliding with itself.
            s.SetCollides(ab[0], ab[1], false);
        }
    }
    root.Finish();
    return s;
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    if (name.empty())
        return -1;
    for (int i = 0; i < kMaxLayers; ++i)
        if (names_[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

const std::string& PhysicsSettings::LayerToName(int layer) const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    return InRange(layer) ? names_[static_cast<size_t>(layer)] : none;
}

uint32_t PhysicsSettings::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        if (l < 0)
            throw GameError("Unknown physics layer \"" + std::string(n) + "\"");
        // The index is 0 to 31 here, so the shift stays within the word; layers 0 and 3 give 1 | 8
        // = 9.
        mask |= 1u << l;
    }
    return mask;
}

bool PhysicsSettings::Collides(int a, int b) const {
    if (!InRange(a) || !InRange(b))
        return false;
    return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

// SetCollides(2, 5, false) clears bit 5 of row 2 and bit 2 of row 5, so Collides gives the same
// answer in either order.
void PhysicsSettings::SetCollides(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b))
        throw GameError("Physics layer index out of range");
    auto set = [collide](uint32_t& row, int bit) {
        if (collide)
            row |= 1u << bit;
        else
            row &= ~(1u << bit);
    };
    set(matrix_[static_cast<size_t>(a)], b);
    set(matrix_[static_cast<size_t>(b)], a);
}

uint32_t PhysicsSettings::CollisionMask(int layer) const {
    return InRange(layer) ? matrix_[static_cast<size_t>(layer)] : 0;
}

} // namespace engine
