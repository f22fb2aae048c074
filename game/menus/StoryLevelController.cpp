/*
 * Sets up one level button and passes its taps on. SetLevel compares the level with the highest
 * unlocked one, stores the result in _blocked and applies the matching look; onClick later relies
 * on that flag and on the stored level, area and progress.
 */
#include "game/menus/StoryLevelController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/popups/StarsIndicatorController.h"

namespace game {

bool StoryLevelController::SetLevel(int actualLevel, int area, int maxLevelUnlocked,
                                    Handler onClick, int cantStars, float totalProgress) {
    onClickEvent.Add(onClick);
    Level = actualLevel;
    Area = area;
    _totalProgress = totalProgress;
    if (txtLevelIndicator)
        txtLevelIndicator->SetInt(actualLevel + 1);
    // With maxLevelUnlocked at 3, levels 0 to 2 are unlocked, 3 is current and 4 onwards are
    // blocked.
    _blocked = actualLevel > maxLevelUnlocked;
    bool current = false;
    if (actualLevel > maxLevelUnlocked) {
        Apply(sprLocked);
    } else if (actualLevel == maxLevelUnlocked) {
        Apply(sprActual);
        current = true;
    } else {
        Apply(sprUnlocked);
    }
    if (starsController)
        starsController->SetCantStars(cantStars);
    return current;
}

void StoryLevelController::Apply(const Look& look) {
    if (imgBackgound)
        imgBackgound->color = look.face;
    if (txtLevelIndicator)
        txtLevelIndicator->gameObject()->SetActive(look.showNumber);
    // Driven by the same flag as the number, inverted, so the two never show together.
    if (lockIcon)
        lockIcon->SetActive(!look.showNumber);
    // A locked level's stars are all empty anyway; its row stays to keep the map even.
}

void StoryLevelController::onClick() {
    if (_blocked)
        return;
    onClickEvent.Raise(Level, Area, _totalProgress);
}

} // namespace game
