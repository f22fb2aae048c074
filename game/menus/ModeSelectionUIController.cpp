/*
 * Stores the game type in the session and changes the scene once, whether the remote configuration
 * or a button made the choice, since both end in Choose.
 */
#include "game/menus/ModeSelectionUIController.h"

#include "engine/Engine.h"
#include "game/menus/CustomSceneController.h"
#include "game/menus/MenuGameType.h"
#include "game/save/SessionData.h"

namespace game {

void ModeSelectionUIController::Awake() {
    switch (MenuGameType()) {
    case RemoteGameType::Story:
        btnStory_click();
        break;
    case RemoteGameType::Endless:
        btnEndless_click();
        break;
    case RemoteGameType::Both:
        break;
    }
}

void ModeSelectionUIController::btnEndless_click() {
    Choose(GameTypes::Endless);
}

void ModeSelectionUIController::btnStory_click() {
    Choose(GameTypes::Story);
}

void ModeSelectionUIController::Choose(GameTypes type) {
    // A second tap in the frame the scene is already leaving changes nothing more.
    if (chosen_)
        return;
    // Set before the scene change is requested, so any further call returns above.
    chosen_ = true;
    // The type is stored before the load, ready for the next scene. Without a session the scene
    // still changes.
    if (SessionData* session = SessionData::Instance())
        session->gameType = type;
    if (CustomSceneController* scenes = CustomSceneController::Instance())
        scenes->LoadScene(SceneToLoad);
    else
        engine().LoadScene(SceneToLoad);
}

} // namespace game
