/*
 * Turns the combo number into animator parameters and text. isVisible remembers whether the
 * display was last shown, which decides between showing and bouncing, and it is updated even while
 * the animator cannot be used. The end-of-run subscription made in Start is dropped when the run
 * ends or when the object is destroyed.
 */
#include "game/hud/ComboScript.h"

#include "engine/render/Animator.h"
#include "game/hud/CounterMultiplexer.h"
#include "game/run/GameController.h"

#include <cstdio>

namespace game {

bool ComboScript::AnimatorUsable() const {
    return animator && animator->isActiveAndEnabled();
}

void ComboScript::SetCombo(int combo) {
    if (combo <= 1) {
        if (AnimatorUsable())
            animator->SetBool("display", false);
        isVisible = false;
        return;
    }
    if (isVisible) {
        if (AnimatorUsable())
            animator->SetTrigger("bounce");
    } else {
        if (AnimatorUsable())
            animator->SetBool("display", true);
        isVisible = true;
    }
    if (ComboCounter) {
        // The longest int, -2147483648, takes 11 characters and a terminator, so 16 bytes hold any
        // combo.
        char buf[16];
        const int n = std::snprintf(buf, sizeof buf, "%d", combo);
        ComboCounter->SetText({buf, static_cast<size_t>(n)});
    }
}

void ComboScript::onPlayerDeath(Sender, const EventArgs&) {
    gameObject()->SetActive(false);
}

void ComboScript::Start() {
    if (GameController* gc = GameController::Get())
        gameEnd_.Set(gc, gc->OnGameEnd.Add<&ComboScript::OnGameEnd>(this));
}

void ComboScript::OnGameEnd(Sender, const EventArgs&) {
    if (AnimatorUsable())
        animator->SetBool("display", false);
    isVisible = false;
    gameObject()->SetActive(false);
    Unsubscribe();
}

void ComboScript::Unsubscribe() {
    // The controller may be gone before this object, so the handler is removed only from a live
    // one.
    if (GameController* gc = gameEnd_.Live<GameController>())
        gc->OnGameEnd.Remove(gameEnd_.id());
    gameEnd_.Clear();
}

void ComboScript::OnDestroy() {
    Unsubscribe();
}

} // namespace game
