/*
 * The roulette's availability sets the button's look at creation through the helper shared with
 * the daily gift, which also starts the countdown when there is a wait.
 */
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
    ShowGiftButtonState(*this, _animatorController, _countDownText, _active,
                        _active ? 0 : RoulleteController::TimeLeftForNext(),
                        [this] { OnCoundownEnd(); });
}

void ButtonRoulettetController::OnCoundownEnd() {
    // Asks again instead of trusting the countdown, so "Active" is triggered only if the roulette
    // itself agrees.
    _active = RoulleteController::IsAvaliable();
    if (_active && _animatorController)
        _animatorController->SetTrigger("Active");
}

void ButtonRoulettetController::button_click() {
    engine().LoadScene("Roulette");
}

} // namespace game
