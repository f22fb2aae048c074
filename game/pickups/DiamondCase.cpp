/*
 * Ties the timed self-return to one showing: OnEnable schedules it and Reset cancels it, so an old
 * timer can't free a reused case.
 */
#include "game/pickups/DiamondCase.h"

#include "game/pickups/PoolOfPickups.h"

namespace game {

void DiamondCase::OnEnable() {
    Pickup::OnEnable();
    Invoke("ReturnToPool", timeToReturn, [this] { ReturnToPool(); });
}

void DiamondCase::Reset() {
    Pickup::Reset();
    CancelInvoke("ReturnToPool");
}

void DiamondCase::ReturnToPool() {
    if (PoolOfPickups* pool = PoolOfPickups::Get())
        pool->Free(gameObject(), type);
}

} // namespace game
