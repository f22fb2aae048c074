#pragma once
// The main menu's roulette button: lit while the roulette can be used, else greyed with a
// countdown to the end of the wait.
#include "engine/Object.h"

namespace engine {
class Animator;
}

namespace game {

class CountDownText;

class ButtonRoulettetController : public engine::Component {
public:
    engine::Animator* _animatorController = nullptr; // found at creation when not set
    CountDownText* _countDownText = nullptr;         // among the children
    bool _active = false;
    bool Active() const { return _active; }

    // At creation: "Active", or "Inactive" with the countdown started.
    void Awake() override;
    void OnCoundownEnd();
    // Loads "Roulette" (the animator's states give the inactive look and behaviour).
    void button_click();
};

} // namespace game
