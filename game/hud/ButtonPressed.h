#pragma once
// Two looks of a button, the pressed one and the released one, swapped by the button's
// pointer-down and pointer-up; the button shows released when the app goes to the background.
#include "engine/Object.h"

namespace game {

class ButtonPressed : public engine::Component {
public:
    engine::GameObject* Pressed = nullptr;
    engine::GameObject* Unpressed = nullptr;
    int spriteState = 0; // not read

    void ButtonPress();
    void ButtonUnPressed();
    void OnApplicationPause(bool paused) override;
};

} // namespace game
