/*
 * Shows the drawing of the character inside, keeping the current one when the index is out of
 * range or its drawing is empty.
 */
#include "game/pickups/CharacterCase.h"

namespace game {

void CharacterCase::changeSpirte() {
    if (sprite && insideCharacter >= 0 && insideCharacter < CharacterCount &&
        !pickUpImgs[static_cast<size_t>(insideCharacter)].empty())
        sprite->sprite = pickUpImgs[static_cast<size_t>(insideCharacter)];
}

void CharacterCase::Reset() {
    Pickup::Reset();
    floorHitSound = 1;
}

} // namespace game
