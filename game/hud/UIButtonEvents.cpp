/*
 * Translates button operations into events that share one press payload and one release payload.
 * Raising is unconditional except for the pick-up press, which first asks the HUD.
 */
#include "game/hud/UIButtonEvents.h"

#include "game/hud/UIController.h"

namespace game {

void UIButtonEvents::LeftButtonPressed() {
    OnLeftButtonPressed.Raise(this, Pressed);
}
void UIButtonEvents::LeftButtonUnPressed() {
    OnLeftButtonPressed.Raise(this, UnPressed);
}
void UIButtonEvents::RightButtonPressed() {
    OnRightButtonPressed.Raise(this, Pressed);
}
void UIButtonEvents::RightButtonUnPressed() {
    OnRightButtonPressed.Raise(this, UnPressed);
}
void UIButtonEvents::FireButtonPressed() {
    OnFireButtonPressed.Raise(this, Pressed);
}
void UIButtonEvents::FireButtonUnPressed() {
    OnFireButtonPressed.Raise(this, UnPressed);
}

// A missing HUD, a missing pick-up button or a disabled one drops the press without raising
// anything.
void UIButtonEvents::PickButtonPressed() {
    UIController* hud = UIController::Get();
    IPickButton* pick = hud ? hud->PickupButton : nullptr;
    if (pick && pick->IsEnabled())
        OnPickupButtonPressed.Raise(this, Pressed);
}

// Not gated like the press, so a button disabled while held still delivers its release.
void UIButtonEvents::PickButtonUnPressed() {
    OnPickupButtonPressed.Raise(this, UnPressed);
}

void UIButtonEvents::AirStrikeButtonPressed() {
    OnAirStrikeButtonPressed.Raise(this, Pressed);
}

// No record of held buttons is kept, so listeners may receive a release with no press before it
// and must tolerate that.
void UIButtonEvents::OnApplicationPause(bool paused) {
    if (!paused)
        return;
    FireButtonUnPressed();
    LeftButtonUnPressed();
    RightButtonUnPressed();
}

} // namespace game
