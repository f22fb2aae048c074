/*
 * Registers the waking component as the live session without persistence, so Instance() finds it
 * until OnDestroy releases the claim.
 */
#include "game/save/SessionData.h"

#include "engine/Singleton.h"

namespace game {

SessionData* SessionData::Instance() {
    return engine::Singleton<SessionData>::instance();
}

void SessionData::Awake() {
    engine::Singleton<SessionData>::Claim(this, /*persistent=*/false);
}

void SessionData::OnDestroy() {
    engine::Singleton<SessionData>::Release(this);
}

} // namespace game
