/*
 * Paints one calendar day in its current state: DailyGiftController picks today, consumed,
 * upcoming or next day, and each setter changes the title and the selection frame, skipping any
 * widget that is not set.
 */
#include "game/menus/DailyGiftItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void DailyGiftItem::Awake() {
    if (!SprToShow)
        SprToShow = ImgIcon;
}

void DailyGiftItem::Start() {
    if (TxtAmount)
        TxtAmount->SetText(IsCurrency() ? "+" + std::to_string(Amount) : std::string());
}

void DailyGiftItem::SetToday() {
    if (ImgSelected)
        ImgSelected->gameObject()->SetActive(true);
    if (TxtTitle)
        TxtTitle->SetText("Today");
}

// The disabled colours are final, since no other setter restores the normal ones; call this only
// for a day that is really claimed.
void DailyGiftItem::SetConsumed() {
    consumed_ = true;
    if (ImgSelected)
        ImgSelected->gameObject()->SetActive(false);
    if (TxtTitle) {
        TxtTitle->SetText("Claimed");
        TxtTitle->color = ColorDisable;
        TxtTitle->outlineColor = ColorDisableOutline;
    }
    if (TxtAmount) {
        TxtAmount->color = ColorDisable;
        TxtAmount->outlineColor = ColorDisableOutline;
    }
    if (ImgIcon)
        ImgIcon->color = ColorDisable;
}

void DailyGiftItem::SetToConsume(int day) {
    if (ImgSelected)
        ImgSelected->gameObject()->SetActive(false);
    if (TxtTitle)
        TxtTitle->SetText("Day " + std::to_string(day));
}

// Uses the same frame as SetToday, so the previous day must have been set consumed first.
void DailyGiftItem::SetNextDay() {
    if (ImgSelected)
        ImgSelected->gameObject()->SetActive(true);
    if (TxtTitle)
        TxtTitle->SetText("Next Day");
}

} // namespace game
