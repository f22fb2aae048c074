/*
 * Carries a scene change across the load in two preferences. ChangeScene records the scene being
 * left and the index wanted, then requests the loading scene; ObtainNextScene and ObtainLastScene
 * read the two values back. No state is kept in memory.
 */
#include "game/menus/SceneManagerCodedByTheWorstProgrammerInTheWorld.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "game/save/PrefKeys.h"

namespace game {

namespace {
engine::PreferenceStore& Prefs() {
    return engine::Engine::Get().prefs();
}
} // namespace

std::string SceneManagerCodedByTheWorstProgrammerInTheWorld::GetCurrentScene() {
    static constexpr std::string_view prefix = "Assets/Scenes/";
    std::string name = engine::Engine::Get().activeScene();
    // The search resumes where the erase happened, because the next prefix may now start there:
    // "Assets/Scenes/Assets/Scenes/Shop" loses both and ends as "Shop".
    for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
        name.erase(at, prefix.size());
    return name;
}

void SceneManagerCodedByTheWorstProgrammerInTheWorld::GoNextScene(int i) {
    PrefKeys::Set(Prefs(), PrefKeys::LastScene, GetCurrentScene());
    PrefKeys::Set(Prefs(), PrefKeys::LoadTargetScene, i);
}

void SceneManagerCodedByTheWorstProgrammerInTheWorld::ChangeScene(SceneNames Name) {
    // Stored before the load is requested, while the active scene is still the one being left.
    GoNextScene(static_cast<int>(Name));
    engine::Engine::Get().LoadScene(SceneName(SceneNames::Loading));
}

std::string SceneManagerCodedByTheWorstProgrammerInTheWorld::GetSceneNameByIndex(int index) {
    return std::string(SceneName(static_cast<SceneNames>(index)));
}

std::string SceneManagerCodedByTheWorstProgrammerInTheWorld::ObtainNextScene() {
    return GetSceneNameByIndex(PrefKeys::Get(Prefs(), PrefKeys::LoadTargetScene));
}

std::string SceneManagerCodedByTheWorstProgrammerInTheWorld::ObtainLastScene() {
    std::string last = PrefKeys::Get(Prefs(), PrefKeys::LastScene);
    return last.empty() ? GetCurrentScene() : last;
}

} // namespace game
