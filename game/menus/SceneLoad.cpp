/*
 * Sends a scene's button either through the loading scene or straight to the remembered last
 * scene, with the first route serving as the fallback when nothing is remembered.
 */
#include "game/menus/SceneLoad.h"

#include "engine/Engine.h"
#include "game/menus/CustomSceneController.h"
#include "game/menus/SceneManagerCodedByTheWorstProgrammerInTheWorld.h"

namespace game {

void SceneLoad::ChangeScene() {
    SceneManagerCodedByTheWorstProgrammerInTheWorld::ChangeScene(WhatSceneDoYouWantToGo);
}

void SceneLoad::GoToLastScene() {
    CustomSceneController* scenes = CustomSceneController::Instance();
    if (!scenes || scenes->LastSceneName.empty()) {
        ChangeScene();
        return;
    }
    scenes->LoadScene(scenes->LastSceneName);
}

} // namespace game
