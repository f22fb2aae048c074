#pragma once
// Scene changes through the loading scene: the scene left and the scene wanted go into the
// preference store ("LastScene", "LoadTargetScene"), then "Loading" opens and its timer opens
// the wanted scene. Stateless; every operation works on the running engine. Main thread only.
#include "game/shared/Enums.h"

#include <string>
#include <string_view>

namespace game {

class SceneManagerCodedByTheWorstProgrammerInTheWorld {
public:
    static constexpr std::string_view LastSceneKey = "LastScene";
    static constexpr std::string_view LoadTargetScene = "LoadTargetScene";

    SceneManagerCodedByTheWorstProgrammerInTheWorld() = delete;

    // The active scene's name with every "Assets/Scenes/" removed.
    static std::string GetCurrentScene();
    // Stores GetCurrentScene() under "LastScene" and i under "LoadTargetScene".
    static void GoNextScene(int i);
    // GoNextScene(Name), then loads "Loading" at the end of the frame.
    static void ChangeScene(SceneNames Name);
    // The SceneNames member's name of value index; empty outside the enumeration.
    static std::string GetSceneNameByIndex(int index);
    // The scene "LoadTargetScene" names (missing reads 0: "GameScene"); empty for a stored
    // value outside the enumeration.
    static std::string ObtainNextScene();
    // "LastScene", or GetCurrentScene() when it is missing or empty.
    static std::string ObtainLastScene();
};

} // namespace game
