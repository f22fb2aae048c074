#pragma once
// What the menu scenes share: the night street behind them (the run's backdrop, drawn by the
// main camera over the whole screen), the featured character standing on it, a menu canvas
// over the whole screen with keyboard and controller navigation, the game's logo and the
// round back button.
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/hud/HudWidgets.h"
#include "game/shared/Enums.h"

#include <string>
#include <string_view>

namespace engine {
class SkeletonAnimation;
}
namespace game {
class BackgroundManager;
}

namespace scenes {

// The street's height in the world (where the zombies walk in the game scene).
inline constexpr float kMenuFloorY = -2.370101f;

struct MenuStage {
    game::BackgroundManager* background = nullptr;
    engine::SkeletonAnimation* character = nullptr;
};
// Camera and backdrop; with a character at x (world units), idling.
MenuStage BuildMenuStage(engine::Engine& e, game::BackgroundTypes type, bool character = false,
                         float characterX = 0);

struct MenuCanvas {
    engine::ui::Canvas* canvas = nullptr;
    // Full-screen child inside the safe area: put the widgets here.
    engine::Transform* safe = nullptr;
};
MenuCanvas BuildMenuCanvas(engine::Engine& e, std::string name, int sortingOrder = 10);

engine::ui::Text* MenuLabel(engine::Engine& e, engine::Transform* parent, std::string name,
                            engine::ui::Anchor anchor, engine::Vector2 position,
                            engine::Vector2 size, std::string_view text, float fontSize,
                            engine::ui::FontId font = engine::ui::Fonts::Hud,
                            engine::Color color = game::hud::Palette::Text, float outline = 3);
// "GRAVE MIRE" in the title face, tilted a little, with a blood-red shadow.
engine::GameObject* Logo(engine::Engine& e, engine::Transform* parent, engine::ui::Anchor anchor,
                         engine::Vector2 position, float scale);
// The round back arrow at the top left.
engine::ui::Button* BackButton(engine::Engine& e, engine::Transform* parent);

} // namespace scenes
