#include "game/popups/CollectCoinsPopupController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// Hide is overloaded; the click handler names the parameterless one.
void HideOf(CollectCoinsPopupController* p) {
    p->Hide();
}
} // namespace

void CollectCoinsPopupController::Awake() {
    for (engine::ui::Button* b : {btnCollect, btnCollectX2})
        if (b)
            b->onClick.Add([this] { HideOf(this); });
}

void CollectCoinsPopupController::SetCoins(int coins) {
    if (txtCoins)
        txtCoins->SetInt(coins);
}

} // namespace game
