/*
 * Availability is asked once when the button wakes and again when its countdown runs out. The
 * answer is kept in _active, which the panel reads at Start to decide which of the two gift
 * buttons is shown.
 */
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
    ShowGiftButtonState(*this, _animatorController, _countDownText, _active,
                        _active ? 0 : DailyGiftController::TimeLeftForNext(),
                        [this] { OnCoundownEnd(); });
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
    // Relies on the button's Awake having run, since that sets the flag. A missing daily button
    // counts as unavailable, so the roulette button is shown.
    const bool daily = btnDailyGiftController && btnDailyGiftController->IsActive();
    if (btnDailyGiftController)
        btnDailyGiftController->gameObject()->SetActive(daily);
    if (btnRouletteController)
        btnRouletteController->SetActive(!daily);
}

} // namespace game
