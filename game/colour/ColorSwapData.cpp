/*
 * Turns JSON into the fader pool's settings; Load and Parse both go through Read, so a file and a
 * text meet the same keys and ranges.
 */
#include "game/colour/ColorSwapData.h"

#include "engine/Data.h"

namespace game {

namespace {
ColorSwapSettings Read(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    ColorSwapSettings s;
    s.poolCount = root.Int("poolCount", 1, 1000);
    s.amountOfFade = root.Float("amountOfFade", 0.001f, 1);
    // A step of 0 would never end a fade. At the lower bound of 0.001 an alpha of 1 needs about
    // 990 steps to get down to 0.01.
    s.skeletonFadeStep = root.Float("skeletonFadeStep", 0.001f, 1);
    s.rendererFadeStep = root.Float("rendererFadeStep", 0.001f, 1);
    root.Finish();
    return s;
}
} // namespace

ColorSwapSettings ColorSwapSettings::Load(const std::filesystem::path& path) {
    return Read(engine::DataFile::Load(path));
}

ColorSwapSettings ColorSwapSettings::Parse(std::string_view text, std::string displayName) {
    return Read(engine::DataFile::Parse(text, std::move(displayName)));
}

} // namespace game
