#pragma once
// One area of the story map: the background shown behind the map while it is in view, and
// its level buttons (collected at creation, in hierarchy order).
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/shared/Enums.h"

#include <string>
#include <vector>

namespace game {

class StoryLevelController;

class StoryAreaController : public engine::Component {
public:
    // What is shown behind the map while this area is in view: the world's background and
    // the map's tint.
    BackgroundTypes sprLevelBackground = BackgroundTypes::Normal;
    engine::Color backgroundTint = engine::Color::white();
    std::string areaName;
    std::vector<StoryLevelController*> Levels;

    void Awake() override;
};

} // namespace game
