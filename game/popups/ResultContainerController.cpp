#include "game/popups/ResultContainerController.h"

namespace game {

void ResultContainerController::btnContinue_clicked() {
    if (OnBtnContinueClicked)
        OnBtnContinueClicked();
}

void ResultContainerController::btnShare_clicked() {
    if (OnBtnShare)
        OnBtnShare();
}

} // namespace game
