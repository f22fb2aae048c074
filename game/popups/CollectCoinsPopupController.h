#pragma once
// The brains-collected popup over the game-over panel. Both of its buttons close it; the
// extra reward behind the second one (double brains for an advert) is another component's,
// bound to the same button.
#include "game/popups/SimplePopup.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace game {

class CollectCoinsPopupController : public SimplePopup {
public:
    engine::ui::Button* btnCollect = nullptr;
    engine::ui::Button* btnCollectX2 = nullptr;
    engine::ui::Text* txtCoins = nullptr;

    // Shows the count as a decimal integer.
    void SetCoins(int coins);
    // Adds Hide to the click of both buttons.
    void Awake() override;
};

} // namespace game
