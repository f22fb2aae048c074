#pragma once
// The look of the roulette and daily-gift screens and of their main-menu buttons: prize
// cards, calendar days, the small state machines they trigger ("Select", "Disappear",
// "Active", "Inactive").
#include "engine/Engine.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/GiftsData.h"

#include <memory>

namespace engine {
class Transform;
}

namespace game {

class DailyGiftItem;
class ItemRoulette;
class PanelGiftsController;

namespace GiftsArt {

// Triggers "Select" (grows and glows) and "Disappear" (shrinks away).
std::shared_ptr<const engine::AnimatorController> PrizeController();
// Triggers "Active" (a gentle pulse) and "Inactive" (still).
std::shared_ptr<const engine::AnimatorController> GiftButtonController();
// Trigger "Disappear" hides the roulette's frame pointer.
std::shared_ptr<const engine::AnimatorController> FrameController();

// A prize card on the roulette's strip.
ItemRoulette* RouletteItem(engine::Engine& e, engine::Transform* strip, const RoulettePrize& prize);
// One day of the calendar.
DailyGiftItem* CalendarDay(engine::Engine& e, engine::Transform* parent, int day,
                           const DailyGiftDay& gift, engine::Vector2 position,
                           engine::Vector2 size);

// The main menu's pair of gift buttons (daily gift, roulette with countdown) at position of
// parent; PanelGiftsController shows one of them.
PanelGiftsController* BuildGiftButtons(engine::Engine& e, engine::Transform* parent,
                                       engine::ui::Anchor anchor, engine::Vector2 position,
                                       float size);

} // namespace GiftsArt
} // namespace game
