#pragma once
// The story result: a title and a continue text that tell a win from a loss, and the stars.
// The title ribbon and the continue button take the outcome's colours too, so a loss does not
// look like a win at a glance.
#include "engine/Math.h"
#include "game/popups/ResultContainerController.h"

namespace engine::ui {
class Image;
}

namespace game {

class StarsIndicatorController;

class ResultContainerControllerStory : public ResultContainerController {
public:
    static constexpr const char* WinTitle = "Level Cleared";
    static constexpr const char* LoseTitle = "Level Lose";
    static constexpr const char* WinContinue = "Continue";
    static constexpr const char* LoseContinue = "Try Again";

    StarsIndicatorController* StarsIndicator = nullptr;
    engine::ui::Text* txtTittle = nullptr;
    engine::ui::Text* txtBtnContinue = nullptr;
    // Optional: the ribbon and the continue button's face, and their colours per outcome.
    engine::ui::Image* imgTittle = nullptr;
    engine::ui::Image* imgBtnContinue = nullptr;
    engine::Color WinTitleColor = engine::Color::white();
    engine::Color LoseTitleColor = engine::Color::white();
    engine::Color WinButtonColor = engine::Color::white();
    engine::Color LoseButtonColor = engine::Color::white();

    void SetValues(bool win, int cantStars);
};

} // namespace game
