#pragma once
// A push button. Events, raised in the input phase:
//   onPress    the button became held (first pointer down on it, or its mapped key)
//   onRelease  it is no longer held (last holder let go, was cancelled, or it was disabled /
//              deactivated while held): every onPress is followed by exactly one onRelease
//   onClick    a holder let go over it (a pointer that did not turn into a drag, a mapped key,
//              or a keyboard / controller submit)
//   onLongPress  once per hold, after longPressSeconds of unscaled time
// Held state counts every pointer and the mapped key separately, so several fingers (or a
// finger and a key) can hold it at once; it stays held while any of them does.
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

#include <string_view>

namespace engine::ui {

class Button : public Selectable {
public:
    Event<> onPress;
    Event<> onRelease;
    Event<> onClick;
    Event<> onLongPress;
    float longPressSeconds = 0.5f;

    // The key mapping action that holds this button ("left", "fire"; Controls), or "".
    void SetAction(std::string_view action);
    std::string_view action() const { return action_; }

    bool held() const { return holders_ != 0; }
    // Unscaled seconds since it became held (0 when not held).
    float heldSeconds() const;

    Button* AsButton() override { return this; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnSubmit() override;
    void OnActionKey(bool held) override;
    // The mapped key stopped counting without being let go (a modal panel opened, text entry
    // started): release without a click.
    void CancelKey();
    void Update() override;

    // Resolved action index against the controls revision (module bookkeeping).
    int actionIndex = -1;
    uint32_t actionRevision = 0;

protected:
    void OnDeactivated(bool destroying) override;

private:
    static constexpr uint32_t kKeyBit = 1u << 31;
    void Hold(uint32_t bit);
    void Let(uint32_t bit, bool click);

    char action_[24] = {};
    uint32_t holders_ = 0;
    double heldSince_ = 0;
    bool longFired_ = false;
};

} // namespace engine::ui
