#pragma once
// One playable character's numbers, on that character's object under the character
// controller (designer data from assets/data/characters.json).
#include "engine/Object.h"
#include "game/shared/Enums.h"
#include "game/shared/ICharacters.h"

#include <string>

namespace game {

class CharacterStats : public engine::Component {
public:
    // Display name (shop and popups).
    std::string cname;
    CharacterType type = CharacterType::Normal;
    // Applied as tenths: speed × (1 + speed/10), damage dealt × (1 + attack/10), damage
    // taken × (1 − resistance/10).
    int speed = 0;
    int attack = 0;
    int resistance = 0;
    // Not read for unlocking: the save record's flags decide.
    bool unlocked = false;
    int diamondsToUnlock = 0;

    // Copies cname, type, speed, attack, resistance and unlocked (not the price).
    void CharacterStatsConstruc(const CharacterStats& other);
    CharacterStatsValues Values() const { return {speed, attack, resistance}; }
};

} // namespace game
