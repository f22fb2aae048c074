#pragma once
// The story result: a title and a continue text that tell a win from a loss, and the stars.
#include "game/popups/ResultContainerController.h"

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

    void SetValues(bool win, int cantStars);
};

} // namespace game
