/*
 * Leaves for IntroScene by timer or by direct call; an autoDelay of zero still goes through the
 * timer.
 */
#include "game/menus/FirstLoadingServicesChangeScene.h"

#include "engine/Engine.h"

namespace game {

void FirstLoadingServicesChangeScene::Start() {
    if (autoDelay >= 0)
        Invoke("GoToIntro", autoDelay, [this] { GoToIntro(); });
}

void FirstLoadingServicesChangeScene::GoToIntro() {
    engine().LoadScene(IntroScene);
}

} // namespace game
