#include "game/menus/ButtonDailyGiftController.h"

#include "engine/Engine.h"
#include "engine/render/Animator.h"
#include "game/menus/CountDownText.h"
#include "game/menus/DailyGiftController.h"

namespace game {

void ButtonDailyGiftController::Awake() {
    if (!_animatorController)
        _animatorController = GetComponent<engine::Animator>();
    _active = DailyGiftController::IsDailyGiftAvaliable();
    if (_active) {
        if (_animatorController)
            _animatorController->SetTrigger("Active");
        return;
    }
    if (_animatorController)
        _animatorController->SetTrigger("Inactive");
    if (!_countDownText)
        _countDownText = GetComponentInChildren<CountDownText>(true);
    if (_countDownText) {
        _countDownText->onCountDownEnd = [this] { OnCoundownEnd(); };
        _countDownText->StartCountDown(DailyGiftController::TimeLeftForNext());
    }
}

void ButtonDailyGiftController::OnCoundownEnd() {
    _active = DailyGiftController::IsDailyGiftAvaliable();
    if (_active && _animatorController)
        _animatorController->SetTrigger("Active");
}

void ButtonDailyGiftController::button_click() {
    engine().LoadScene("DailyGift");
}

void PanelGiftsController::Start() {
    const bool daily = btnDailyGiftController && btnDailyGiftController->IsActive();
    if (btnDailyGiftController)
        btnDailyGiftController->gameObject()->SetActive(daily);
    if (btnRouletteController)
        btnRouletteController->SetActive(!daily);
}

} // namespace game
