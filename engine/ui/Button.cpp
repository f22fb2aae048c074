/*
 * Turns pointer, key and submit input into press, release, click and long-press events. Each input
 * source owns one bit of holders_, and Hold and Let raise press and release only when that mask
 * leaves zero or returns to it. Update times the long press and drops the hold once the button
 * stops being interactable.
 */
#include "engine/ui/Button.h"

#include "engine/Engine.h"

#include <cstring>

namespace engine::ui {

void Button::SetAction(std::string_view a) {
    // Keeps at most 23 characters plus the terminator, so a 30-character name is cut to its first
    // 23.
    size_t n = std::min(a.size(), sizeof action_ - 1);
    std::memcpy(action_, a.data(), n);
    action_[n] = 0;
    actionIndex = -1;
    actionRevision = 0;
}

float Button::heldSeconds() const {
    return held() ? static_cast<float>(engine().time().unscaledTime - heldSince_) : 0.0f;
}

void Button::Hold(uint32_t bit) {
    const bool was = holders_ != 0;
    holders_ |= bit;
    // Only the first holder starts the clock: slot 1 joining slot 0 takes the mask from 1 to 3 and
    // raises nothing.
    if (!was) {
        heldSince_ = engine().time().unscaledTime;
        longFired_ = false;
        onPress.Raise();
    }
}

void Button::Let(uint32_t bit, bool click) {
    // A press refused while not interactable set no bit, so its release ends here without a click.
    if (!(holders_ & bit))
        return;
    holders_ &= ~bit;
    if (holders_ == 0)
        onRelease.Raise();
    if (click)
        onClick.Raise();
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable())
        Hold(1u << e.slot);
}

void Button::OnPointerUp(const PointerEvent& e) {
    Let(1u << e.slot, e.over && !e.cancelled);
}

void Button::OnSubmit() {
    if (!IsInteractable())
        return;
    FlashPressed();
    // Bit 30 is submit and bit 31 the mapped key, so pointer slots must stay below 30.
    constexpr uint32_t kSubmitBit = 1u << 30;
    Hold(kSubmitBit);
    Let(kSubmitBit, true);
}

void Button::OnActionKey(bool isHeld) {
    keyHeld = isHeld;
    if (isHeld) {
        if (IsInteractable())
            Hold(kKeyBit);
    } else {
        Let(kKeyBit, true);
    }
}

void Button::CancelKey() {
    keyHeld = false;
    Let(kKeyBit, false);
}

void Button::Update() {
    Selectable::Update();
    if (held() && !IsInteractable()) {
        // Disabled while held: let go of everything, without a click.
        holders_ = 0;
        keyHeld = false;
        onRelease.Raise();
    }
    if (held() && !longFired_ && heldSeconds() >= longPressSeconds) {
        longFired_ = true;
        onLongPress.Raise();
    }
}

void Button::OnDeactivated(bool destroying) {
    // A button hidden while held can no longer be let go by the player: release it now.
    const bool wasHeld = holders_ != 0;
    holders_ = 0;
    if (wasHeld && !destroying)
        onRelease.Raise();
}

} // namespace engine::ui
