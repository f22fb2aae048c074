#pragma once
// Fills one of the shop's scroll lists with cards made from the card template: the weapons in
// shop order (never the water gun), or every character with its skin name.
#include "engine/Math.h"
#include "engine/Object.h"

#include <array>
#include <string>

namespace game {

class ScrollShopFiller : public engine::Component {
public:
    // Template name of one card.
    std::string button;
    engine::Vector3 sizeOfButton{1.5f, 1.5f, 1};
    bool characters = false;
    std::array<std::string, 12> skinz;
    // Where the cards go (the scroll view's content); this object when not set.
    engine::Transform* list = nullptr;

    void load();
    void chargeButtons();
    void loadCharacterButtons();
    void initSkins();

private:
    engine::GameObject* MakeCard(const std::string& name);
};

} // namespace game
