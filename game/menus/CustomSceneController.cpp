/*
 * Gives scene code one object for loading scenes, with the choice of the next scene left to the
 * static flow class. The instance that wins the singleton claim also listens to the engine's scene
 * events until it is destroyed.
 */
#include "game/menus/CustomSceneController.h"

#include "engine/Engine.h"
#include "engine/Singleton.h"
#include "game/menus/SceneManagerCodedByTheWorstProgrammerInTheWorld.h"

namespace game {

using Flow = SceneManagerCodedByTheWorstProgrammerInTheWorld;

CustomSceneController* CustomSceneController::Instance() {
    return engine::Singleton<CustomSceneController>::instance();
}

void CustomSceneController::LoadScene(std::string_view sceneToLoad) {
    engine().LoadScene(sceneToLoad);
}

void CustomSceneController::GoNextScene(int scene) {
    Flow::GoNextScene(scene);
}

std::string_view CustomSceneController::ObtainNextScene() {
    // The result is returned as a view, which owns no text, so a caller that keeps the name should
    // copy it.
    next_ = Flow::ObtainNextScene();
    return next_;
}

void CustomSceneController::Awake() {
    if (!engine::Singleton<CustomSceneController>::Claim(this))
        return;
    claimed_ = true;
    // Read directly, because the load handler is attached only afterwards.
    CurrentSceneName = engine().activeScene();
    engine().sceneLoaded.Add<&CustomSceneController::OnLoaded>(this);
    engine().sceneUnloaded.Add<&CustomSceneController::OnUnloaded>(this);
}

void CustomSceneController::OnDestroy() {
    if (!claimed_)
        return;
    engine().sceneLoaded.Remove<&CustomSceneController::OnLoaded>(this);
    engine().sceneUnloaded.Remove<&CustomSceneController::OnUnloaded>(this);
    engine::Singleton<CustomSceneController>::Release(this);
}

} // namespace game
