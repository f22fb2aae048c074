/*
 * Ties this component to the engine's singleton slot: Awake claims it, OnDestroy releases it and
 * Instance reads it.
 */
#include "game/menus/LaunchHolder.h"

#include "engine/Singleton.h"

namespace game {

LaunchHolder* LaunchHolder::Instance() {
    return engine::Singleton<LaunchHolder>::instance();
}

void LaunchHolder::Awake() {
    engine::Singleton<LaunchHolder>::Claim(this);
}

void LaunchHolder::OnDestroy() {
    engine::Singleton<LaunchHolder>::Release(this);
}

} // namespace game
