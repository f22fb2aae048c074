/*
 * Turns the story file into a list of areas and answers questions about global level indices. Load
 * and Parse differ only in where the text comes from; both go through FromFile, which checks the
 * values as it reads. Levels are numbered from 0 across all areas, so every lookup works by adding
 * up the areas' level counts in file order.
 */
#include "game/menus/StoryData.h"

#include "engine/Data.h"
#include "game/battlefield/BackgroundSettings.h"

#include <algorithm>

namespace game {

namespace {
StoryData FromFile(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    engine::DataObject areas = root.Array("areas");
    if (areas.Size() == 0)
        areas.Fail("", "at least one area");
    StoryData d;
    for (size_t i = 0; i < areas.Size(); ++i) {
        engine::DataObject a = areas.At(i);
        StoryArea area;
        area.name = a.String("name");
        const std::string bg = a.String("background");
        bool found = false;
        // The name must match a BackgroundTypes member exactly, capitals included; the member's
        // value is its position in this loop.
        for (int t = 0; t < CharacterCount; ++t)
            if (BackgroundTypeName(static_cast<BackgroundTypes>(t)) == bg) {
                area.background = static_cast<BackgroundTypes>(t);
                found = true;
            }
        if (!found)
            a.Fail("background", "a BackgroundTypes member (Normal, Zombie, Mummy, Vampire, "
                                 "Werewolve, Skeleton, Frankenstein)");
        area.levels = a.Int("levels", 1, StoryData::MaxLevelsPerArea);
        a.Finish();
        d.areas.push_back(std::move(area));
    }
    root.Finish();
    return d;
}
} // namespace

int StoryData::TotalLevels() const {
    int n = 0;
    for (const StoryArea& a : areas)
        n += a.levels;
    return n;
}

// After each addition, first is the index where the next area begins. With areas of 5 and 4
// levels, level 5 fails 5 < 5, then passes 5 < 9, giving area 1.
int StoryData::AreaOf(int level) const {
    int first = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        first += areas[i].levels;
        if (level < first)
            return static_cast<int>(i);
    }
    return areas.empty() ? 0 : static_cast<int>(areas.size()) - 1;
}

StoryLevelPick StoryData::Pick(int level) const {
    const int total = TotalLevels();
    StoryLevelPick p;
    // The inner max keeps the upper bound at 0 for an empty story; std::clamp needs its bounds in
    // order.
    p.level = std::clamp(level, 0, std::max(0, total - 1));
    p.area = AreaOf(p.level);
    // Dividing by the total, not the last index, keeps this below 1: level 8 of 9 gives about
    // 0.89.
    p.totalProgress = total > 0 ? static_cast<float>(p.level) / static_cast<float>(total) : 0.0f;
    return p;
}

StoryData StoryData::Load(const std::filesystem::path& path) {
    return FromFile(engine::DataFile::Load(path));
}

StoryData StoryData::Parse(std::string_view json, std::string displayName) {
    return FromFile(engine::DataFile::Parse(json, std::move(displayName)));
}

} // namespace game
