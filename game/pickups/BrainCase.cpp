#include "game/pickups/BrainCase.h"

#include "game/pickups/PoolOfPickups.h"

namespace game {

// The return is scheduled for each showing and cancelled when the case goes back, so a late
// return can never take a case that was collected or handed out again.
void BrainCase::OnEnable() {
    Pickup::OnEnable();
    Invoke("ReturnToPool", timeToReturn, [this] { ReturnToPool(); });
}

void BrainCase::Reset() {
    Pickup::Reset();
    CancelInvoke("ReturnToPool");
}

void BrainCase::ReturnToPool() {
    if (PoolOfPickups* pool = PoolOfPickups::Get())
        pool->Free(gameObject(), type);
}

} // namespace game
