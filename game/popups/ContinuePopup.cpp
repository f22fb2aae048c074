/*
 * Runs the continue offer: Show stores two callbacks and sets the count to 10, and each button
 * hides the popup before calling its own callback, if set.
 */
#include "game/popups/ContinuePopup.h"

#include "engine/render/Animator.h"
#include "engine/ui/Text.h"

namespace game {

void ContinuePopup::Show(Action closed, Action buyed) {
    gameObject()->SetActive(true);
    if (animator)
        animator->SetTrigger("StartCountDown");
    CountDown = 10;
    onPopupClosed = closed;
    onContinueBuyed = buyed;
}

void ContinuePopup::btnWatchAd_clicked() {
    gameObject()->SetActive(false);
    // Copied first: the action may open the popup again and replace it.
    Action buyed = onContinueBuyed;
    if (buyed)
        buyed();
}

void ContinuePopup::btnCancel_clicked() {
    gameObject()->SetActive(false);
    CancelInvoke();
    Action closed = onPopupClosed;
    if (closed)
        closed();
}

// Rewrites the text on every update, so a changed CountDown needs no separate refresh.
void ContinuePopup::Update() {
    if (txtCountDown)
        txtCountDown->SetInt(CountDown);
}

} // namespace game
