#pragma once
// The diamonds (the hard currency) a dead boss drops; collected by touch. Like a brain, it goes
// back to its pool timeToReturn seconds after it was shown.
#include "game/pickups/Pickup.h"

namespace game {

class DiamondCase : public Pickup {
public:
    // Diamonds given (the case's Diamond).
    int diamond = 5;
    float timeToReturn = 60;

    DiamondCase() { type = PickupTypes::Diamond; }
    int Diamond() const override { return diamond; }
    // Schedules the self-return of this showing.
    void OnEnable() override;
    void Reset() override;
    void ReturnToPool();
};

} // namespace game
