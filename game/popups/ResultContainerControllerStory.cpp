/*
 * Applies a story level's outcome to the texts, colours and stars, skipping each element that is
 * not set.
 */
#include "game/popups/ResultContainerControllerStory.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/popups/StarsIndicatorController.h"

namespace game {

void ResultContainerControllerStory::SetValues(bool win, int cantStars) {
    if (txtTittle)
        txtTittle->SetText(win ? WinTitle : LoseTitle);
    if (txtBtnContinue)
        txtBtnContinue->SetText(win ? WinContinue : LoseContinue);
    if (imgTittle)
        imgTittle->color = win ? WinTitleColor : LoseTitleColor;
    // The colours default to white, so an image that is set without its own colours is painted
    // white.
    if (imgBtnContinue)
        imgBtnContinue->color = win ? WinButtonColor : LoseButtonColor;
    if (StarsIndicator)
        StarsIndicator->SetCantStars(cantStars);
}

} // namespace game
