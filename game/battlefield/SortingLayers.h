#pragma once
// The sorting layers the battlefield puts its drawings on, by name.
#include <string_view>

namespace game {

struct SortingLayers {
    static constexpr std::string_view ParticleLayer = "Foreground";
    static constexpr std::string_view Player = "Foreground";
    static constexpr std::string_view Enemies = "Enemies";
    static constexpr std::string_view Pickups = "Pickups";
};

} // namespace game
