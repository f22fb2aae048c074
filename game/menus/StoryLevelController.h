#pragma once
// One level button of the story map: its number, its look (locked, current or unlocked), its
// stars, and a tap that reports the level unless it is locked.
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class StarsIndicatorController;

class StoryLevelController : public engine::Component {
public:
    // A look of the button: its face colour, and whether the number shows (a locked level
    // shows its lock instead).
    struct Look {
        engine::Color face = engine::Color::white();
        bool showNumber = true;
    };

    int Level = 0;
    int Area = 0;
    Look sprLocked{engine::Color::FromRGB(0x5a5573), false};
    Look sprActual{engine::Color::FromRGB(0xff8c1a), true};
    Look sprUnlocked{engine::Color::FromRGB(0x5fd35a), true};
    engine::ui::Image* imgBackgound = nullptr;
    engine::ui::Text* txtLevelIndicator = nullptr;
    // The lock drawn over a locked level.
    engine::GameObject* lockIcon = nullptr;
    StarsIndicatorController* starsController = nullptr;
    // (level, area, totalProgress)
    engine::Event<int, int, float> onClickEvent;
    bool _blocked = false;
    float _totalProgress = 0;

    using Handler = engine::Event<int, int, float>::Handler;
    // Sets the button up for level actualLevel; true when it is the current level (the
    // highest unlocked).
    bool SetLevel(int actualLevel, int area, int maxLevelUnlocked, Handler onClick, int cantStars,
                  float totalProgress);
    // The button's click: raises onClickEvent unless blocked.
    void onClick();

private:
    void Apply(const Look& look);
};

} // namespace game
