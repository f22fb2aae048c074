#pragma once
// One day of the daily gift's calendar.
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/menus/GiftsData.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class DailyGiftItem : public engine::Component {
public:
    ItemDailyGiftType Type = ItemDailyGiftType::Coins;
    int Amount = 0;
    engine::ui::Image* ImgIcon = nullptr;
    // The picture the claim panel shows (the icon's object, copied there by the panel).
    engine::ui::Image* SprToShow = nullptr;
    engine::ui::Text* TxtAmount = nullptr;
    engine::ui::Text* TxtTitle = nullptr;
    engine::ui::Image* ImgSelected = nullptr;
    engine::Color ColorDisable = engine::Color::FromRGB(0x6d6a80);
    engine::Color ColorDisableOutline = engine::Color::FromRGB(0x2b2838);

    bool IsCurrency() const {
        return Type == ItemDailyGiftType::Coins || Type == ItemDailyGiftType::Diamonds;
    }

    void Awake() override;
    // "+" and the amount for brains and diamonds, empty for the rest.
    void Start() override;
    void SetToday();
    void SetConsumed();
    void SetToConsume(int day);
    void SetNextDay();
    bool consumed() const { return consumed_; }

private:
    bool consumed_ = false;
};

} // namespace game
