#pragma once
// One prize item on the roulette's strip.
#include "engine/Object.h"
#include "game/menus/GiftsData.h"

namespace engine {
class Animator;
namespace ui {
class Text;
}
} // namespace engine

namespace game {

class ItemRoulette : public engine::Component {
public:
    ItemRouletteType type = ItemRouletteType::Coins;
    int Ammount = 0;
    engine::ui::Text* txtAmount = nullptr;
    engine::Animator* AnimatorController = nullptr; // found at creation

    void Awake() override;
    // "+" and the amount, except for a character.
    void Start() override;
};

} // namespace game
