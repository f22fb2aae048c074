#pragma once
// The main menu's daily-gift button: lit while a gift can be claimed, else greyed with a
// countdown to midnight.
#include "engine/Object.h"

namespace engine {
class Animator;
}

namespace game {

class CountDownText;

class ButtonDailyGiftController : public engine::Component {
public:
    engine::Animator* _animatorController = nullptr;
    CountDownText* _countDownText = nullptr;
    bool _active = false;
    bool IsActive() const { return _active; }

    void Awake() override;
    void OnCoundownEnd();
    // Loads "DailyGift".
    void button_click();
};

// Shows the daily-gift button while a gift can be claimed and the roulette button otherwise.
class PanelGiftsController : public engine::Component {
public:
    ButtonDailyGiftController* btnDailyGiftController = nullptr;
    engine::GameObject* btnRouletteController = nullptr;

    void Start() override;
};

} // namespace game
