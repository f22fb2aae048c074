#pragma once
// A control that repeats an action while it is held: once a touch has lasted delayTime
// seconds, pressAction is invoked on that frame and on every frame after it while the touch
// lasts. A pointer pressing it or sliding onto it starts the touch; going up or sliding off
// ends it. Put it on a UI object (it takes the pointer over its rectangle).
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace game {

class ButtonPressAcumulator : public engine::ui::Selectable {
public:
    bool isTouched = false;
    // Designer setting: seconds of touch before the action starts repeating.
    float delayTime = 0;
    // Designer-bound callbacks.
    engine::Event<> pressAction;
    float touchedTime = 0;

    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerEnter(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;
    void OnPointerExit(const engine::ui::PointerEvent& e) override;
    bool CatchesPointer() const override { return true; }
    void Update() override;

protected:
    void OnDeactivated(bool /*destroying*/) override { isTouched = false; }
};

} // namespace game
