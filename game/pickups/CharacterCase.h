#pragma once
// A character case: prepared at the start of every run (one per owned character) but never
// dropped by any timer; taken with the pick-up button, it vanishes whenever a special attack
// starts.
#include "engine/render/Sprite.h"
#include "game/pickups/Pickup.h"

#include <array>

namespace game {

class CharacterCase : public Pickup {
public:
    // The CharacterType value inside (the case's characterInside).
    int insideCharacter = 1;
    float floorHitSound = 1;
    std::array<engine::Sprite, CharacterCount> pickUpImgs;

    CharacterCase() { type = PickupTypes::Character; }
    int characterInside() const override { return insideCharacter; }
    // The drawing of the character inside (nothing in the game calls it).
    void changeSpirte();
    void Reset() override;

protected:
    bool FadesOnSpecialAttack() const override { return true; }
    bool PlaysLandingSound() const override { return true; }
};

} // namespace game
