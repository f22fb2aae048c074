#pragma once
// A brain (the soft currency) dropped by a dead zombie; collected by touch. A brain that is
// neither collected nor landed goes back to its pool timeToReturn seconds after it was shown.
#include "game/pickups/Pickup.h"

namespace game {

class BrainCase : public Pickup {
public:
    // The amount set at the drop (the player's touch gives one brain, whatever it holds).
    int Brain = 1;
    float timeToReturn = 60;

    BrainCase() { type = PickupTypes::Brain; }
    // Schedules the self-return of this showing.
    void OnEnable() override;
    // Pickup's reset; the self-return of the showing that ended is cancelled.
    void Reset() override;
    // The self-return: back to the brain pool.
    void ReturnToPool();
};

} // namespace game
