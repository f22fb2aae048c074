#pragma once
// Designer values of the battlefield effects (assets/data/effects.json): the blood pool and
// the look of a spot, the four muzzle particle systems and their smoke, the trail pool and
// the look of a trail. Load and Parse throw engine::DataError naming the file and the key.
#include "engine/Data.h"
#include "engine/render/DrawList.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct EffectsSettings {
    struct Blood {
        bool enabled = true;
        int MinPoolSize = 16;
        int MaxPoolSize = 128;
        // Scale of a spot (its animation set's scale).
        float scale = 0.5f;
        // Seconds per frame of the spot, one per frame of its drawing.
        std::vector<float> frameDuration;
        engine::SortingLayer sortingLayer = engine::SortingLayer::Foreground;
        int sortingOrder = 0;
        engine::Color dark, mid, light;
    };
    struct Trails {
        int poolCount = 20;
        float force = 1600;
        float heightOffset = 1;
        float offset = 0.7f;
        // Drawing: a streak this long and wide behind a bright head.
        float length = 1.5f;
        float width = 0.06f;
        engine::Color head, tail;
    };

    Blood blood;
    Trails trails;
    float smokeShare = 0.15f;
    // Particle presets (engine/render/ParticlePreset.h): four muzzle systems, and up to four
    // smoke systems by the same index. They point into `file`.
    std::vector<engine::DataObject> particles;
    std::vector<engine::DataObject> smoke;

    // Frames of the blood spot drawing; frameDuration must have this many entries.
    static constexpr int BloodFrames = 7;

    static EffectsSettings Load(const std::filesystem::path& path);
    static EffectsSettings Parse(std::string_view json, std::string displayName);
    static EffectsSettings FromFile(const engine::DataFile& file);

private:
    std::shared_ptr<const engine::DataFile> file_;
};

// A sorting layer by name, or DataError naming the key.
engine::SortingLayer ReadSortingLayer(const engine::DataObject& o, std::string_view key,
                                      engine::SortingLayer fallback);

} // namespace game
