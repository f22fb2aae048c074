/*
 * Builds the result container that suits the session's game type and fills it when the run ends.
 * Awake has to make the container first; when it can't, _resultContainer stays null and the later
 * fill calls change nothing. Both end-of-run methods go through FillCommon for the kills, the
 * record, the experience bar and the button actions, and the story one then adds its outcome.
 */
#include "game/popups/GameOverPanelController.h"

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/popups/ExperienceBarController.h"
#include "game/popups/ResultContainerControllerStory.h"
#include "game/run/GameController.h"
#include "game/shared/IProgressStore.h"

namespace game {

namespace {
ISessionData* FindSession(engine::Engine& e) {
    if (GameController* gc = GameController::Get())
        if (gc->sessionData)
            return gc->sessionData;
    return e.FindObjectOfType<ISessionData>();
}
} // namespace

void GameOverPanelController::Awake() {
    // With no session found, the endless container is used.
    ISessionData* session = FindSession(engine());
    const bool story = session && session->GetGameType() == GameTypes::Story;
    const std::string& name = story ? StoryResultContainer : EndlessResultContainer;
    if (name.empty() || !engine().HasTemplate(name))
        return;
    engine::GameObject* go = engine().Instantiate(name, {}, transform());
    _resultContainer = go ? go->GetComponent<ResultContainerController>() : nullptr;
}

void GameOverPanelController::FillCommon(const char* nextScene, int zombiesKilled) {
    if (!_resultContainer)
        return;
    // Only the pointer to the scene name is kept until the click, so nextScene must outlive this
    // call; the two class constants do. The run controller is looked up at the click, not held.
    _resultContainer->OnBtnContinueClicked = [nextScene] {
        GameController* gc = GameController::Get();
        if (!gc)
            return;
        // Until the menus exist the game has no "MainMenu": the run starts again instead of
        // the button doing nothing.
        std::string_view scene = nextScene;
        if (!gc->engine().HasScene(scene))
            scene = gc->engine().activeScene();
        gc->swichScene(scene);
    };
    _resultContainer->OnBtnShare = [] {
        if (GameController* gc = GameController::Get())
            if (IRunHud* hud = gc->uiController)
                hud->btnShare_click();
    };
    if (_resultContainer->txtKills)
        _resultContainer->txtKills->SetInt(zombiesKilled);
    const GameController* run = GameController::Get();
    _resultContainer->SetBest(zombiesKilled, run ? run->GetOneRunKillRecord() : 0);
    if (ExperienceBarController* bar = _resultContainer->ExperienceBar)
        if (GameController* gc = GameController::Get()) {
            // The bar starts at the total less the gain and counts back up to the total: with 1500
            // points of which 300 were gained, it runs from 1200 to 1500.
            const int64_t gained = gc->Experiencegained();
            bar->AnimateExperienceProgress(gc->Experience() - gained, gained);
        }
}

void GameOverPanelController::SetLevelEndStoryMode(bool win, int zombiesKilled, int cantStars) {
    FillCommon(win ? SceneAfterWin : SceneAfterLoss, zombiesKilled);
    // The cast gives null for a missing container or one of another type, and the outcome is then
    // left out.
    if (auto* story = dynamic_cast<ResultContainerControllerStory*>(_resultContainer))
        story->SetValues(win, cantStars);
}

void GameOverPanelController::SetLevelEndEndlessMode(int zombiesKilled) {
    FillCommon(SceneAfterWin, zombiesKilled);
}

} // namespace game
