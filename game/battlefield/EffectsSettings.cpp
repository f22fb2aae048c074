/*
 * Reads and checks the effect values for blood, muzzle particles and trails. Load and Parse both
 * hand their file to FromFile, which goes through the three sections in turn. Particle presets are
 * tried out here but stored as data, to be applied to the real systems when the battlefield is
 * built.
 */
#include "game/battlefield/EffectsSettings.h"

#include "engine/render/ParticlePreset.h"

#include <memory>

namespace game {

// A missing key gives the fallback, but a key with an unknown name is an error, so a misspelt
// layer can't pass for the default.
engine::SortingLayer ReadSortingLayer(const engine::DataObject& o, std::string_view key,
                                      engine::SortingLayer fallback) {
    if (!o.Has(key))
        return fallback;
    engine::SortingLayer layer;
    if (!engine::SortingLayerFromName(o.String(key), layer))
        o.Fail(key, "expected one of Background, Default, Enemies, Pickups, Foreground, UI");
    return layer;
}

EffectsSettings EffectsSettings::Load(const std::filesystem::path& path) {
    return FromFile(engine::DataFile::Load(path));
}

EffectsSettings EffectsSettings::Parse(std::string_view json, std::string displayName) {
    return FromFile(engine::DataFile::Parse(json, std::move(displayName)));
}

namespace {

// Checks a list of particle presets by applying each to a scratch system.
void ReadPresets(const engine::DataObject& list, size_t minCount, size_t maxCount,
                 std::vector<engine::DataObject>& out) {
    // The type is tested first, so the size is compared only for a real list. Equal limits, as for
    // the muzzle particles, demand an exact count.
    if (!list.IsArray() || list.Size() < minCount || list.Size() > maxCount)
        list.Fail({}, "expected a list of " + std::to_string(minCount) + " to " +
                          std::to_string(maxCount) + " particle presets");
    for (size_t i = 0; i < list.Size(); ++i) {
        engine::DataObject preset = list.At(i);
        // A new scratch system for each preset keeps one preset's values from reaching the next.
        // Its only use is to bring out a bad preset now, before any object of the scene exists.
        engine::ParticleSystem scratch;
        engine::ConfigureParticles(scratch, preset);
        out.push_back(preset);
    }
}

} // namespace

EffectsSettings EffectsSettings::FromFile(const engine::DataFile& file) {
    EffectsSettings s;
    s.file_ = std::make_shared<engine::DataFile>(file);
    engine::DataObject root = file.Root();

    engine::DataObject b = root.Object("blood");
    s.blood.enabled = b.Bool("enabled", true);
    s.blood.MinPoolSize = b.Int("MinPoolSize", 1, 4096);
    s.blood.MaxPoolSize = b.Int("MaxPoolSize", 1, 4096);
    // Equal sizes are allowed and give a pool that never doubles; a minimum of 16 with a maximum
    // of 8 is refused.
    if (s.blood.MaxPoolSize < s.blood.MinPoolSize)
        b.Fail("MaxPoolSize",
               "expected at least MinPoolSize (" + std::to_string(s.blood.MinPoolSize) + ")");
    s.blood.scale = b.Float("scale", 0.01f, 20);
    engine::DataObject durations = b.Array("frameDuration");
    // BloodSpot copies this list beside the frames it draws, so there must be exactly one duration
    // per frame.
    if (durations.Size() != BloodFrames)
        b.Fail("frameDuration", "expected " + std::to_string(BloodFrames) + " durations");
    for (size_t i = 0; i < durations.Size(); ++i)
        s.blood.frameDuration.push_back(durations.At(i).AsFloat(0.001f, 10));
    s.blood.sortingLayer = ReadSortingLayer(b, "sortingLayer", engine::SortingLayer::Foreground);
    s.blood.sortingOrder = b.Int("sortingOrder", -32768, 32767, 0);
    s.blood.dark = b.ColorValue("dark");
    s.blood.mid = b.ColorValue("mid");
    s.blood.light = b.ColorValue("light");
    b.Finish();

    engine::DataObject m = root.Object("muzzle");
    s.smokeShare = m.Float("smokeShare", 0, 10, 0.15f);
    ReadPresets(m.Array("particles"), 4, 4, s.particles);
    // Smoke is optional: a missing key and an empty list both leave s.smoke empty, and no smoke
    // systems are built.
    if (m.Has("smoke"))
        ReadPresets(m.Array("smoke"), 0, 4, s.smoke);
    m.Finish();

    engine::DataObject t = root.Object("trails");
    s.trails.poolCount = t.Int("poolCount", 0, 1000);
    s.trails.force = t.Float("force", 0, 1e6f);
    s.trails.heightOffset = t.Float("heightOffset", 0, 1e4f);
    s.trails.offset = t.Float("offset", 0, 100);
    // Length and width have lower limits above 0, so the streak drawn from them has an area.
    s.trails.length = t.Float("length", 0.01f, 20);
    s.trails.width = t.Float("width", 0.001f, 2);
    s.trails.head = t.ColorValue("head");
    s.trails.tail = t.ColorValue("tail");
    t.Finish();

    root.Finish();
    return s;
}

} // namespace game
