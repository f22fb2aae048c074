/*
 * Leaves the component's lifetime to the engine's singleton helper: claimed in Awake, released in
 * OnDestroy, read by Instance.
 */
#include "game/menus/ServicesHolder.h"

#include "engine/Singleton.h"

namespace game {

ServicesHolder* ServicesHolder::Instance() {
    return engine::Singleton<ServicesHolder>::instance();
}

void ServicesHolder::Awake() {
    engine::Singleton<ServicesHolder>::Claim(this);
}

void ServicesHolder::OnDestroy() {
    engine::Singleton<ServicesHolder>::Release(this);
}

} // namespace game
