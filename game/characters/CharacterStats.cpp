/*
 * Copies one character's values onto another component field by field; the target keeps its own
 * diamondsToUnlock.
 */
#include "game/characters/CharacterStats.h"

namespace game {

void CharacterStats::CharacterStatsConstruc(const CharacterStats& other) {
    cname = other.cname;
    type = other.type;
    speed = other.speed;
    attack = other.attack;
    resistance = other.resistance;
    unlocked = other.unlocked;
}

} // namespace game
