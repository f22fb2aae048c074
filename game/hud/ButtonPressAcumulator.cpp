/*
 * The pointer handlers only set a flag; Update turns the flag into a running time and compares it
 * with the delay.
 */
#include "game/hud/ButtonPressAcumulator.h"

#include "engine/Engine.h"

namespace game {

void ButtonPressAcumulator::OnPointerDown(const engine::ui::PointerEvent&) {
    isTouched = true;
}
void ButtonPressAcumulator::OnPointerEnter(const engine::ui::PointerEvent&) {
    isTouched = true;
}
void ButtonPressAcumulator::OnPointerUp(const engine::ui::PointerEvent&) {
    isTouched = false;
}
void ButtonPressAcumulator::OnPointerExit(const engine::ui::PointerEvent&) {
    isTouched = false;
}

void ButtonPressAcumulator::Update() {
    Selectable::Update();
    if (!isTouched) {
        touchedTime = 0;
        return;
    }
    touchedTime += engine().time().deltaTime;
    // With delayTime 0 this holds on the first touched frame already, since touchedTime is then at
    // least 0.
    if (touchedTime >= delayTime)
        pressAction.Raise();
}

} // namespace game
