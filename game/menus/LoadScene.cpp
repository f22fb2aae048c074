/*
 * Opens a scene by name, either after the splash delay or at once on request.
 */
#include "game/menus/LoadScene.h"

#include "engine/Engine.h"

namespace game {

void LoadScene::OnEnable() {
    if (loadAutoScene)
        Invoke("LoadScenePresetted", timeToShowSplash, [this] { LoadScenePresetted(); });
}

void LoadScene::LoadScenePresetted() {
    engine().LoadScene(nextSceneToLoad);
}

void LoadScene::LoadSceneByName(std::string_view name) {
    // Replaces the preset name, so a delayed load still waiting would open this scene too.
    nextSceneToLoad = name;
    LoadScenePresetted();
}

} // namespace game
