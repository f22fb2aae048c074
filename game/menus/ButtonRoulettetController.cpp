#include "game/menus/ButtonRoulettetController.h"

#include "engine/Engine.h"
#include "engine/render/Animator.h"
#include "game/menus/CountDownText.h"
#include "game/menus/RoulleteController.h"

namespace game {

void ButtonRoulettetController::Awake() {
    if (!_animatorController)
        _animatorController = GetComponent<engine::Animator>();
    _active = RoulleteController::IsAvaliable();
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
        _countDownText->StartCountDown(RoulleteController::TimeLeftForNext());
    }
}

void ButtonRoulettetController::OnCoundownEnd() {
    _active = RoulleteController::IsAvaliable();
    if (_active && _animatorController)
        _animatorController->SetTrigger("Active");
}

void ButtonRoulettetController::button_click() {
    engine().LoadScene("Roulette");
}

} // namespace game
