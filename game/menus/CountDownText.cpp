/*
 * Works out the remaining time from a start moment and a length, not by counting steps, and tells
 * its owner once when it is over. The gift buttons use it through ShowGiftButtonState.
 */
#include "game/menus/CountDownText.h"

#include "engine/WallClock.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"

namespace game {

void CountDownText::Awake() {
    if (!_txtCountDown)
        _txtCountDown = GetComponent<engine::ui::Text>();
}

void CountDownText::StartCountDown(int64_t timeLeft) {
    _timeLeft = timeLeft;
    _from = engine::WallClock::Now();
    _started = true;
    Show(timeLeft);
}

void CountDownText::FixedUpdate() {
    if (!_started)
        return;
    // With 90 seconds set and 30 passed on the clock, 60 remain, however many steps ran.
    const int64_t remaining = _timeLeft - (engine::WallClock::Now() - _from);
    if (remaining > 0) {
        Show(remaining);
        return;
    }
    // Cleared before the callback, so a callback that starts a new countdown is not undone.
    _started = false;
    if (onCountDownEnd)
        onCountDownEnd();
}

void CountDownText::Show(int64_t remaining) {
    if (_txtCountDown)
        _txtCountDown->SetText(engine::WallClock::FormatSpan(remaining));
}

void ShowGiftButtonState(engine::Component& button, engine::Animator* animator,
                         CountDownText*& countdown, bool available, int64_t timeLeft,
                         engine::Delegate<void()> onEnd) {
    if (animator)
        animator->SetTrigger(available ? "Active" : "Inactive");
    if (available)
        return;
    // The countdown is passed by reference, so the child found here is also stored in the button's
    // own field.
    if (!countdown)
        countdown = button.GetComponentInChildren<CountDownText>(true);
    if (countdown) {
        countdown->onCountDownEnd = std::move(onEnd);
        countdown->StartCountDown(timeLeft);
    }
}

} // namespace game
