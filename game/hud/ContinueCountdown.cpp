/*
 * Translates the animator's state and time into the popup's number, and its timeout into a press
 * of cancel.
 */
#include "game/hud/ContinueCountdown.h"

#include "engine/render/Animator.h"
#include "game/popups/ContinuePopup.h"

#include <cmath>

namespace game::hud {

void ContinueCountdown::Awake() {
    if (animator)
        animator->stateEntered.Add<&ContinueCountdown::OnState>(this);
}

void ContinueCountdown::OnDestroy() {
    // The animator lives on the same object, so it is still there.
    if (animator)
        animator->stateEntered.Remove<&ContinueCountdown::OnState>(this);
}

void ContinueCountdown::LateUpdate() {
    if (!popup || !animator || !animator->IsInState("Counting"))
        return;
    // The whole part of the time counts finished loops: at 3.4 elapsed is 3 and the popup shows 10
    // - 3 = 7. From 10 on it stays at 0.
    const int elapsed = static_cast<int>(std::floor(animator->normalizedTime()));
    popup->CountDown = elapsed >= ContinueSeconds ? 0 : ContinueSeconds - elapsed;
}

void ContinueCountdown::OnState(std::string_view state) {
    if (popup && state == "TimeOut")
        popup->btnCancel_clicked();
}

} // namespace game::hud
