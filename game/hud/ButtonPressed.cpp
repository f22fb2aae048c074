/*
 * Activates one of two objects and deactivates the other; either pointer may be null, and the
 * object that is set still switches.
 */
#include "game/hud/ButtonPressed.h"

namespace game {

void ButtonPressed::ButtonPress() {
    if (Pressed)
        Pressed->SetActive(true);
    if (Unpressed)
        Unpressed->SetActive(false);
}

void ButtonPressed::ButtonUnPressed() {
    if (Pressed)
        Pressed->SetActive(false);
    if (Unpressed)
        Unpressed->SetActive(true);
}

void ButtonPressed::OnApplicationPause(bool paused) {
    if (paused)
        ButtonUnPressed();
}

} // namespace game
