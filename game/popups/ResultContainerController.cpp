/*
 * Runs the actions bound to the two buttons and compares the run's kills with the record.
 */
#include "game/popups/ResultContainerController.h"

#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

void ResultContainerController::btnContinue_clicked() {
    if (OnBtnContinueClicked)
        OnBtnContinueClicked();
}

void ResultContainerController::SetBest(int zombiesKilled, int64_t recordBefore) {
    // A tie is no new record: 50 kills against 50 show 50 without the badge, 51 show 51 with it.
    const bool beaten = zombiesKilled > 0 && zombiesKilled > recordBefore;
    if (txtBest)
        txtBest->SetInt(static_cast<int>(std::max<int64_t>(recordBefore, zombiesKilled)));
    if (NewBest)
        NewBest->SetActive(beaten);
}

void ResultContainerController::btnShare_clicked() {
    if (OnBtnShare)
        OnBtnShare();
}

} // namespace game
