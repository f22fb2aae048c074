#pragma once
// Designer values of the run backgrounds (assets/data/backgrounds.json): per BackgroundTypes
// member the scene drawn (its theme), its palette, the moon "luna", the fog layers and the
// drifting clouds. Load and Parse throw engine::DataError naming the file and the key.
#include "engine/Data.h"
#include "game/shared/Enums.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class BackdropTheme { City, Graveyard, Desert, Castle, Forest, Crypt, Laboratory };

struct BackgroundStyle {
    struct FogLayer {
        engine::Color color;
        // Centre height and height of the band, world units.
        float y = 1, height = 2;
        // Fog.spd: texture widths per second.
        float spd = 0.02f;
        // Drawn in front of the street's actors (low, thin ground fog) instead of behind.
        bool front = false;
    };
    BackdropTheme theme = BackdropTheme::City;
    uint32_t seed = 1;
    engine::Color skyTop, skyBottom;
    int stars = 60;
    engine::Vector2 moonPosition{5, 6};
    float moonRadius = 0.9f;
    engine::Color moonColor, moonGlow;
    // Silhouettes from far to near, and the warm colour of lit windows, lamps and candles.
    engine::Color far, mid, near, light;
    // The street: its surface, its deep edge and its markings.
    engine::Color ground, groundDark, groundLine;
    std::vector<FogLayer> fog;
    engine::Color clouds;
    float cloudsY = 6;
};

struct BackgroundSettings {
    // World width the layers cover, centred on x = 0 (wider than the view, for parallax and
    // wide screens).
    float width = 30;
    // Horizontal shift of the far, middle and near silhouettes per unit the player walks.
    float parallaxFar = -0.06f, parallaxMid = -0.03f, parallaxNear = -0.012f;
    std::array<BackgroundStyle, CharacterCount> backgrounds;

    const BackgroundStyle& Of(BackgroundTypes t) const {
        return backgrounds[static_cast<size_t>(t)];
    }

    static BackgroundSettings Load(const std::filesystem::path& path);
    static BackgroundSettings Parse(std::string_view json, std::string displayName);
    static BackgroundSettings FromFile(const engine::DataFile& file);
};

// "Normal", "Zombie", ... (the members' names, the keys of the file).
std::string_view BackgroundTypeName(BackgroundTypes t);

} // namespace game
