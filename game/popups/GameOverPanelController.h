#pragma once
// The game-over panel. When created it makes its result container from the story or the
// endless template (by the session's game type) under its own object; at the end of the run
// the HUD fills it for a story level (win or loss, stars) or an endless run, and binds its
// continue button to the next scene and its share button to the share panel.
#include "game/popups/SimplePopup.h"

#include <string>

namespace game {

class ResultContainerController;

class GameOverPanelController : public SimplePopup {
public:
    static constexpr const char* SceneAfterWin = "MainMenu";
    static constexpr const char* SceneAfterLoss = "GameScene";

    // Template names of the two result containers (designer references).
    std::string EndlessResultContainer;
    std::string StoryResultContainer;
    // The container made from one of them.
    ResultContainerController* _resultContainer = nullptr;

    // Makes the result container.
    void Awake() override;
    // A story level ended: continue goes to the main menu after a win and plays the level
    // again after a loss; title, button text and stars follow the outcome.
    void SetLevelEndStoryMode(bool win, int zombiesKilled, int cantStars);
    // An endless run ended: continue goes to the main menu.
    void SetLevelEndEndlessMode(int zombiesKilled);

private:
    void FillCommon(const char* nextScene, int zombiesKilled);
};

} // namespace game
