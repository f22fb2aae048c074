/*
 * The active flag changes before the matching callback runs, so a callback already sees the new
 * IsVisible.
 */
#include "game/popups/SimplePopup.h"

namespace game {

void SimplePopup::Show() {
    gameObject()->SetActive(true);
    if (onPopupShowed)
        onPopupShowed();
}

void SimplePopup::Hide() {
    gameObject()->SetActive(false);
    if (onPopupClosed)
        onPopupClosed();
}

bool SimplePopup::IsVisible() const {
    return gameObject()->activeSelf();
}

} // namespace game
