#pragma once
// The story's areas and levels (assets/data/story.json): each area has a name, the background
// its levels are played on and its number of levels; a level's difficulty progress is its
// place in the whole story (index / total, 0 for the first). Load and Parse throw
// engine::DataError naming the file and the key.
//
// { "version": 1, "areas": [ { "name": "Downtown", "background": "Normal", "levels": 5 }, ... ] }
#include "game/shared/Enums.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct StoryArea {
    std::string name;
    BackgroundTypes background = BackgroundTypes::Normal;
    int levels = 1;
};

struct StoryLevelPick {
    int level = 0; // 0-based global index
    int area = 0;
    float totalProgress = 0;
};

struct StoryData {
    static constexpr int MaxLevelsPerArea = 12;
    std::vector<StoryArea> areas;

    int TotalLevels() const;
    // The area of a level index; the last area for an index past the end.
    int AreaOf(int level) const;
    // Level index clamped into the story, with its area and progress.
    StoryLevelPick Pick(int level) const;

    static StoryData Load(const std::filesystem::path& path);
    static StoryData Parse(std::string_view json, std::string displayName);
};

} // namespace game
