/*
 * Turns the names of animation states into calls on the continue popup: Awake subscribes OnState
 * to the animator and OnDestroy takes it off again, so no state reaches a destroyed component.
 */
#include "game/run/hud/ContinueCountdown.h"

#include "engine/render/Animator.h"
#include "game/run/ContinuePopup.h"

#include <charconv>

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

void ContinueCountdown::OnState(std::string_view state) {
    if (!popup)
        return;
    constexpr std::string_view count = "Count";
    if (state.starts_with(count)) {
        // "Count7" gives 7; a name without digits after the prefix, or with a number too large for
        // int, leaves CountDown as it was.
        int n = 0;
        const char* first = state.data() + count.size();
        if (std::from_chars(first, state.data() + state.size(), n).ec == std::errc())
            popup->CountDown = n;
    } else if (state == "TimeOut") {
        popup->btnCancel_clicked();
    }
}

} // namespace game::hud
