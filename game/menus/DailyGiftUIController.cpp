/*
 * Shows the gift that can be claimed and passes button clicks to DailyGiftController. The
 * controller opens a panel through UpdateClaimPanelUI or ActivateNextDayNow and closes it with the
 * two Disable methods. The day, picture and amount are shared by the three panels, so they are
 * hidden separately from them.
 */
#include "game/menus/DailyGiftUIController.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/DailyGiftController.h"
#include "game/menus/DailyGiftItem.h"
#include "game/services/ActivityHandler.h"

#include <string>

namespace game {

DailyGiftUIController* DailyGiftUIController::Instance = nullptr;

namespace {
void SetActive(engine::GameObject* o, bool active) {
    if (o)
        o->SetActive(active);
}
} // namespace

void DailyGiftUIController::Awake() {
    Instance = this;
    // Done in Awake so that it comes before DailyGiftController::Start, which may open a panel
    // that must stay open.
    DisableAllPanels();
    ActivityHandler::LoadReward(DailyGiftController::RewardedPlacement, {});
}

void DailyGiftUIController::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

// Switches the shared widgets back on, as DisableCollectInformation may have hidden them. Without
// a source picture, imgPrice is left as it was.
void DailyGiftUIController::ShowPrice(const DailyGiftItem& item) {
    if (imgPrice && item.SprToShow) {
        imgPrice->sprite = item.SprToShow->sprite;
        imgPrice->gameObject()->SetActive(true);
    }
    if (txtDay)
        txtDay->gameObject()->SetActive(true);
    if (txtRewardAmount)
        txtRewardAmount->gameObject()->SetActive(true);
}

void DailyGiftUIController::UpdateClaimPanelUI(int day, const DailyGiftItem& item) {
    if (txtDay)
        txtDay->SetText("Day " + std::to_string(day));
    if (item.IsCurrency()) {
        if (txtRewardAmount)
            txtRewardAmount->SetText("+" + std::to_string(item.Amount));
        SetActive(PanelCurrencyCollect, true);
    } else {
        // Cleared rather than hidden, because ShowPrice activates the amount text for every kind
        // of gift.
        if (txtRewardAmount)
            txtRewardAmount->SetText("");
        SetActive(PanelItemCollect, true);
    }
    ShowPrice(item);
}

// Closes both ordinary panels first, since either may have been used for the claim just made,
// leaving one panel open.
void DailyGiftUIController::ActivateNextDayNow(int day, const DailyGiftItem& item) {
    SetActive(PanelItemCollect, false);
    SetActive(PanelCurrencyCollect, false);
    SetActive(PanelNextDayCollect, true);
    if (txtRewardAmount)
        txtRewardAmount->SetText("+" + std::to_string(item.Amount));
    if (txtDay)
        txtDay->SetText("Day " + std::to_string(day));
    ShowPrice(item);
}

void DailyGiftUIController::DisableAllPanels() {
    SetActive(PanelCurrencyCollect, false);
    SetActive(PanelItemCollect, false);
    SetActive(PanelNextDayCollect, false);
}

void DailyGiftUIController::DisableCollectInformation() {
    if (txtDay)
        txtDay->gameObject()->SetActive(false);
    if (imgPrice)
        imgPrice->gameObject()->SetActive(false);
    if (txtRewardAmount)
        txtRewardAmount->gameObject()->SetActive(false);
}

void DailyGiftUIController::btnCollect_clicked() {
    if (DailyGiftController* c = DailyGiftController::Instance)
        c->Consume(1);
}

void DailyGiftUIController::btnCollectX2_clicked() {
    // The callback looks the controller up when it runs instead of capturing it now: the scene may
    // be gone by then, and OnDestroy has cleared Instance.
    ActivityHandler::ShowReward(
        DailyGiftController::RewardedPlacement,
        [] {
            if (DailyGiftController* c = DailyGiftController::Instance)
                c->ConsumeDouble();
        },
        [] {});
}

void DailyGiftUIController::btnCollectNext_clicked() {
    // Uses the same placement as the doubling button; only the callback differs, taking the next
    // gift at its single amount.
    ActivityHandler::ShowReward(
        DailyGiftController::RewardedPlacement,
        [] {
            if (DailyGiftController* c = DailyGiftController::Instance)
                c->ConsumeNext();
        },
        [] {});
}

} // namespace game
