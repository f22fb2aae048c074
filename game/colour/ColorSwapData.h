#pragma once
// Designer values of the fader pool (assets/data/faders.json), read strictly: an unknown key,
// a wrong type or a value out of range throws DataError naming the file and the key.
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

struct ColorSwapSettings {
    int poolCount = 5;
    float amountOfFade = 0.2f;
    float skeletonFadeStep = 0.1f;
    float rendererFadeStep = 0.06f;

    static ColorSwapSettings Load(const std::filesystem::path& path);
    static ColorSwapSettings Parse(std::string_view text, std::string displayName);
};

} // namespace game
