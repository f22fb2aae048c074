#pragma once
// The daily gift's claim panels: collect (brains and diamonds), collect an item (chest,
// character, weapon), and take the next day now.
#include "engine/Object.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class DailyGiftItem;

class DailyGiftUIController : public engine::Component {
public:
    static DailyGiftUIController* Instance;

    engine::ui::Text* txtDay = nullptr;
    engine::ui::Text* txtRewardAmount = nullptr;
    engine::ui::Image* imgPrice = nullptr;
    engine::GameObject* PanelCurrencyCollect = nullptr;
    engine::GameObject* PanelItemCollect = nullptr;
    engine::GameObject* PanelNextDayCollect = nullptr;

    // Hides the three panels and preloads a rewarded advert.
    void Awake() override;
    void OnDestroy() override;
    void UpdateClaimPanelUI(int day, const DailyGiftItem& item);
    void ActivateNextDayNow(int day, const DailyGiftItem& item);
    void DisableAllPanels();
    // Hides the day, the price picture and the amount.
    void DisableCollectInformation();
    void btnCollect_clicked();
    void btnCollectX2_clicked();
    void btnCollectNext_clicked();

private:
    void ShowPrice(const DailyGiftItem& item);
};

} // namespace game
