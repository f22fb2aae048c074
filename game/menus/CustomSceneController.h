#pragma once
// Tracks the scene most recently loaded and the one most recently unloaded, whichever way the
// change was made, and is the run controller's hand-over to the loading scene (ISceneFlow).
// A persistent singleton: the first one registers with the engine's scene notifications and
// survives every scene change; a later copy destroys its own object when it wakes.
#include "engine/Object.h"
#include "game/shared/IRunParts.h"

#include <string>
#include <string_view>

namespace game {

class CustomSceneController : public engine::Component, public ISceneFlow {
public:
    static CustomSceneController* Instance();

    // Name of the scene most recently loaded.
    std::string CurrentSceneName;
    // Name of the scene most recently unloaded; empty until the first change.
    std::string LastSceneName;

    // Loads sceneToLoad by name at the end of the frame, replacing the current scene.
    void LoadScene(std::string_view sceneToLoad);

    // ISceneFlow, through the stateless scene manager.
    void GoNextScene(int scene) override;
    std::string_view ObtainNextScene() override;

    // Claims the singleton, takes the active scene's name, subscribes to the notifications.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoaded(std::string_view scene) { CurrentSceneName = scene; }
    void OnUnloaded(std::string_view scene) { LastSceneName = scene; }
    bool claimed_ = false;
    std::string next_;
};

} // namespace game
