/*
 * Leaves the component's lifetime to the engine's singleton helper: Awake claims the slot,
 * OnDestroy releases it, instanceRef reads it.
 */
#include "game/menus/SceneNameManager.h"

#include "engine/Singleton.h"

namespace game {

SceneNameManager* SceneNameManager::instanceRef() {
    return engine::Singleton<SceneNameManager>::instance();
}

void SceneNameManager::Awake() {
    engine::Singleton<SceneNameManager>::Claim(this);
}

void SceneNameManager::OnDestroy() {
    engine::Singleton<SceneNameManager>::Release(this);
}

} // namespace game
