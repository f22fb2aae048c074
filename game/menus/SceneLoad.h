#pragma once
// A scene's button target: changes to the designer's scene through the loading scene, or goes
// back to the scene left last.
#include "engine/Object.h"
#include "game/shared/Enums.h"

namespace game {

class SceneLoad : public engine::Component {
public:
    SceneNames WhatSceneDoYouWantToGo = SceneNames::MainMenu;

    // Through the loading scene to WhatSceneDoYouWantToGo.
    void ChangeScene();
    // Straight back to CustomSceneController's LastSceneName; ChangeScene() while it is empty
    // (or no scene controller exists).
    void GoToLastScene();
};

} // namespace game
