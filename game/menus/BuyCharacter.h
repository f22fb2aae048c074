#pragma once
// A character card of the shop: name, picture, three rows of five pips (attack, speed,
// resistance), the lock. A character unlocked in the progress shows no lock and no button.
#include "engine/Object.h"
#include "game/shared/ICharacterRoster.h"

#include <string>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class CreateCuberino;

class BuyCharacter : public engine::Component {
public:
    static constexpr int maxOfCharacterCubes = 5;

    CharacterCard theStatsOfThisCharacter;
    CharacterCard cStats;
    engine::ui::Text* title = nullptr;
    CreateCuberino* CubesPanelAttack = nullptr;
    CreateCuberino* CubesPanelSpeed = nullptr;
    CreateCuberino* CubesPanelResistance = nullptr;
    engine::GameObject* LockGo = nullptr;
    engine::GameObject* purchaseButton = nullptr;
    // The card's face, drawn white or grey, and the character's picture.
    engine::ui::Image* face = nullptr;
    // The face's own colour (unlocked); a locked card is drawn darker and greyer.
    engine::Color faceColor = engine::Color::FromRGB(0x43327a);
    engine::ui::Image* portrait = nullptr;
    engine::ui::Text* price = nullptr;
    std::string skin;

    const CharacterCard& TheStatsOfThisCharacter() const { return theStatsOfThisCharacter; }
    void SetTheStatsOfThisCharacter(const CharacterCard& s) { theStatsOfThisCharacter = s; }

    void buttonSetter();
    void unlocked();
    void turnOnTheCubes();
    void CalculateFilledCubes();
    // The purchase button: unlocks the character for its diamonds, saved at once.
    void Buy();

private:
    void Tint(bool white);
};

} // namespace game
