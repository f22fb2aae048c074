#pragma once
// The one-time offer to continue a lost run by watching a rewarded advert. The player opens it
// (with the game frozen) and hands over its decline and accept actions; the popup shows the
// countdown and calls one of them from its two buttons. What lowers the countdown and what
// closes the offer when it runs out is the popup's animation, which "StartCountDown" starts
// (the HUD builder's one counts down 10 seconds of real time and then declines). The run
// controller activates the popup's object when the run starts; before Show the animation keeps
// it out of sight. Main thread only.
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "game/shared/IRunHud.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Text;
}

namespace game {

class ContinuePopup : public engine::Component, public IContinuePopup {
public:
    Action onPopupClosed;
    Action onContinueBuyed;
    engine::ui::Text* txtCountDown = nullptr;
    int CountDown = 0;
    engine::Animator* animator = nullptr;

    // Activates the popup, fires "StartCountDown", sets CountDown to 10 and keeps both actions.
    void Show(Action onPopupClosed, Action onContinueBuyed) override;
    // The decline button: hides the popup, drops its pending delayed calls, calls
    // onPopupClosed.
    void btnCancel_clicked();
    // The accept button: hides the popup, calls onContinueBuyed.
    void btnWatchAd_clicked();

    // Writes CountDown into txtCountDown.
    void Update() override;
};

} // namespace game
