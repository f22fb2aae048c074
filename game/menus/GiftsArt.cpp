/*
 * Builds the gift widgets in code and wires them to their components. Small helpers assemble
 * clips, tracks and states into three animator controllers, each created once and shared by every
 * widget that uses it. The builders create child objects, attach an Animator where one is needed,
 * and hand the children to the component that will drive them. Animation tracks find children by
 * name, so the names given in the builders and in the tracks have to agree.
 */
#include "game/menus/GiftsArt.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/hud/HudWidgets.h"
#include "game/menus/ButtonDailyGiftController.h"
#include "game/menus/ButtonRoulettetController.h"
#include "game/menus/CountDownText.h"
#include "game/menus/DailyGiftItem.h"
#include "game/menus/ItemRoulette.h"

namespace game::GiftsArt {

using namespace engine;
using namespace engine::ui;
namespace hud = game::hud;
using hud::Icon;
namespace Palette = hud::Palette;

namespace {

std::shared_ptr<const AnimationClip> Clip(std::string name, float length, bool loop,
                                          std::vector<PropertyTrack> tracks) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    c->tracks = std::move(tracks);
    return c;
}

// path names the child to animate, and an empty path means the object that carries the Animator.
// Each key is a time and a value.
PropertyTrack Track(std::string path, AnimatedProperty p, std::vector<PropertyTrack::Key> keys) {
    PropertyTrack t;
    t.path = std::move(path);
    t.property = p;
    t.keys = std::move(keys);
    return t;
}

AnimatorState State(std::string name, std::shared_ptr<const AnimationClip> clip) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    // Read through s.clip because the parameter clip was moved from on the line above and is now
    // null. A state therefore needs a non-null clip.
    s.length = s.clip->length;
    return s;
}

Icon PrizeIcon(ItemRouletteType t) {
    switch (t) {
    case ItemRouletteType::Coins:
        return Icon::Brain;
    case ItemRouletteType::Diamonds:
        return Icon::Diamond;
    case ItemRouletteType::Character:
        return Icon::BossSkull;
    }
    // Reached only by a value outside the enum; the switch has no default.
    return Icon::Brain;
}

Icon DayIcon(ItemDailyGiftType t) {
    switch (t) {
    case ItemDailyGiftType::Coins:
        return Icon::Brain;
    case ItemDailyGiftType::Diamonds:
        return Icon::Diamond;
    case ItemDailyGiftType::Chest:
        return Icon::Crate;
    case ItemDailyGiftType::Character:
        return Icon::BossSkull;
    case ItemDailyGiftType::Weapon:
        return Icon::Crosshair;
    }
    return Icon::Brain;
}

// Takes an int so that roulette prizes and daily gifts can share it. The colour follows the
// enumerator's numeric value, so reordering either enum recolours its cards. The remainder wraps
// larger values, 6 giving Teal like 1; a negative one would index before the array.
Color PrizeColor(int type) {
    static constexpr Color colors[] = {Palette::Pink, Palette::Teal, Palette::Acid, Palette::Orange,
                                       Palette::Purple};
    return colors[type % 5];
}

} // namespace

std::shared_ptr<const AnimatorController> PrizeController() {
    // The static is filled by a lambda on the first call, and later calls return the same
    // controller. It is const because all the cards share it.
    static const auto c = [] {
        auto a = std::make_shared<AnimatorController>();
        a->AddParameter("Select", ParameterKind::Trigger);
        a->AddParameter("Disappear", ParameterKind::Trigger);
        a->AddState(State(
            "Idle", Clip("Idle", 0.1f, false, {Track("", AnimatedProperty::Scale, {{0, 1}})})));
        // The card jumps to 1.32 of its size at 0.15, settles at 1.18 by 0.3, then swells to 1.24
        // and back for as long as the state loops.
        a->AddState(State(
            "Select",
            Clip("Select", 1.2f, true,
                 {Track("", AnimatedProperty::Scale,
                        {{0, 1}, {0.15f, 1.32f}, {0.3f, 1.18f}, {0.75f, 1.24f}, {1.2f, 1.18f}})})));
        // Scale and Active both reach 0 at 0.3, the clip's full length, so the card has shrunk
        // away by the time it is switched off.
        a->AddState(
            State("Disappear", Clip("Disappear", 0.3f, false,
                                    {Track("", AnimatedProperty::Scale, {{0, 1}, {0.3f, 0.0f}}),
                                     Track("", AnimatedProperty::Active, {{0, 1}, {0.3f, 0}})})));
        a->AddTransition("", "Select").When("Select");
        a->AddTransition("", "Disappear").When("Disappear");
        return std::shared_ptr<const AnimatorController>(a);
    }();
    return c;
}

// The states also drive the child called "Countdown" that GiftButton creates: Active hides it,
// Inactive shows it. Renaming that child would cut it off from these tracks.
std::shared_ptr<const AnimatorController> GiftButtonController() {
    static const auto c = [] {
        auto a = std::make_shared<AnimatorController>();
        a->AddParameter("Active", ParameterKind::Trigger);
        a->AddParameter("Inactive", ParameterKind::Trigger);
        a->AddState(State(
            "Idle", Clip("Idle", 0.1f, false, {Track("", AnimatedProperty::Scale, {{0, 1}})})));
        // The pulse starts and ends at scale 1, so the loop has no visible seam. The alpha key
        // undoes the dimming that Inactive may have left.
        a->AddState(State(
            "Active", Clip("Active", 1.4f, true,
                           {Track("", AnimatedProperty::Scale, {{0, 1}, {0.7f, 1.08f}, {1.4f, 1}}),
                            Track("Countdown", AnimatedProperty::Active, {{0, 0}}),
                            Track("", AnimatedProperty::ColorA, {{0, 1}})})));
        // Sets the scale to 1 as well, because the pulse can be interrupted at up to 1.08, and
        // dims the button to 0.55 alpha.
        a->AddState(State("Inactive", Clip("Inactive", 0.1f, false,
                                           {Track("", AnimatedProperty::Scale, {{0, 1}}),
                                            Track("Countdown", AnimatedProperty::Active, {{0, 1}}),
                                            Track("", AnimatedProperty::ColorA, {{0, 0.55f}})})));
        a->AddTransition("", "Active").When("Active");
        a->AddTransition("", "Inactive").When("Inactive");
        return std::shared_ptr<const AnimatorController>(a);
    }();
    return c;
}

// All tracks address a child called "Pointer", so the object carrying this animator must have one;
// the frame itself is not animated.
std::shared_ptr<const AnimatorController> FrameController() {
    static const auto c = [] {
        auto a = std::make_shared<AnimatorController>();
        a->AddParameter("Disappear", ParameterKind::Trigger);
        a->AddState(State("Idle", Clip("Idle", 0.1f, false,
                                       {Track("Pointer", AnimatedProperty::Scale, {{0, 1}})})));
        a->AddState(State(
            "Disappear", Clip("Disappear", 0.25f, false,
                              {Track("Pointer", AnimatedProperty::Scale, {{0, 1}, {0.25f, 0}}),
                               Track("Pointer", AnimatedProperty::Active, {{0, 1}, {0.25f, 0}})})));
        a->AddTransition("", "Disappear").When("Disappear");
        return std::shared_ptr<const AnimatorController>(a);
    }();
    return c;
}

// Builds the card from back to front: background, glow, icon, amount. The slot is created at the
// strip's centre, so cards of one strip start on top of each other until they are moved.
ItemRoulette* RouletteItem(Engine& e, Transform* strip, const RoulettePrize& prize) {
    RectTransform* slot = CreateRect(e, strip, "ItemRoulette", Anchor::Center, {0, 0}, {300, 220});
    Image* card = CreateImage(e, slot->transform(), "Card", Anchor::Stretch, {0, 0}, {0, 0},
                              Palette::NightLight);
    card->cornerRadius = 26;
    card->outlineWidth = 6;
    card->outlineColor = Palette::Ink;
    card->gradientBottom = Color(0.72f, 0.72f, 0.8f);
    // Like the glow and the amount, the background is only decoration and should not catch pointer
    // input.
    card->raycastTarget = false;
    const Color accent = PrizeColor(static_cast<int>(prize.type));
    Image* glow = CreateImage(e, slot->transform(), "Glow", Anchor::Center, {0, 34}, {140, 140},
                              accent.WithAlpha(0.28f), ImageShape::Ellipse);
    glow->raycastTarget = false;
    hud::IconImage(e, slot->transform(), "Icon", PrizeIcon(prize.type), Anchor::Center, {0, 34},
                   106);
    // Only a character prize gets its caption here. The others start empty, and the text is handed
    // to ItemRoulette below together with the amount.
    Text* amount = CreateText(e, slot->transform(), "Amount", Anchor::Bottom, {0, 8}, {280, 60},
                              prize.type == ItemRouletteType::Character ? "MONSTER" : "", 50,
                              Fonts::Digits, accent, 5);
    amount->raycastTarget = false;
    amount->minFontSize = 28;
    // Sits on the slot itself, since PrizeController's tracks have empty paths and must scale the
    // whole card, not one layer.
    auto* anim = slot->gameObject()->AddComponent<Animator>();
    anim->controller = PrizeController();
    auto* item = slot->gameObject()->AddComponent<ItemRoulette>();
    item->type = prize.type;
    item->Ammount = prize.amount;
    item->txtAmount = amount;
    item->AnimatorController = anim;
    return item;
}

// day is one-based and used only for the object's name and first title; the item does not keep it,
// so the caller must store the results in calendar order for DailyGiftController.
DailyGiftItem* CalendarDay(Engine& e, Transform* parent, int day, const DailyGiftDay& gift,
                           Vector2 position, Vector2 size) {
    RectTransform* root =
        CreateRect(e, parent, "Day" + std::to_string(day), Anchor::TopLeft, position, size);
    // Created before the card and stretched 16 larger than the day, so it shows as a yellow rim
    // around it.
    Image* selected = CreateImage(e, root->transform(), "Selected", Anchor::Stretch, {0, 0},
                                  {16, 16}, Palette::Yellow);
    selected->cornerRadius = 24;
    selected->raycastTarget = false;
    Image* card = CreateImage(e, root->transform(), "Card", Anchor::Stretch, {0, 0}, {0, 0},
                              Palette::NightLight);
    card->cornerRadius = 20;
    card->outlineWidth = 5;
    card->outlineColor = Palette::Ink;
    card->gradientBottom = Color(0.75f, 0.75f, 0.85f);
    card->raycastTarget = false;
    Text* title = CreateText(e, root->transform(), "Title", Anchor::Top, {0, 8}, {size.x - 10, 30},
                             "Day " + std::to_string(day), 24, Fonts::Title, Palette::Text, 3);
    title->raycastTarget = false;
    title->minFontSize = 14;
    // The icon scales with the cell: a height of 200 gives an icon of 84.
    Image* icon = hud::IconImage(e, root->transform(), "Icon", DayIcon(gift.type), Anchor::Center,
                                 {0, 4}, size.y * 0.42f);
    const Color accent = PrizeColor(static_cast<int>(gift.type));
    // Left empty because DailyGiftItem::Start writes the amount once Type and Amount are set.
    Text* amount = CreateText(e, root->transform(), "Amount", Anchor::Bottom, {0, 6},
                              {size.x - 10, 34}, "", 30, Fonts::Digits, accent, 4);
    amount->raycastTarget = false;
    amount->minFontSize = 16;
    auto* item = root->gameObject()->AddComponent<DailyGiftItem>();
    item->Type = gift.type;
    item->Amount = gift.amount;
    item->ImgIcon = icon;
    item->SprToShow = icon;
    item->TxtAmount = amount;
    item->TxtTitle = title;
    item->ImgSelected = selected;
    // Every day starts unmarked; SetToday or SetNextDay switches the frame on later.
    selected->gameObject()->SetActive(false);
    return item;
}

namespace {

// All countdown measures follow size: 200 gives a text box of 320 by 60, raised by 60, with a font
// size of 40.
Button* GiftButton(Engine& e, Transform* parent, const char* name, Vector2 position, float size,
                   Color face, Icon icon, const char* caption) {
    Button* b = hud::IconButton(e, parent, name, Anchor::Center, position, {size, size}, face, icon,
                                false, caption);
    Text* countdown =
        CreateText(e, b->transform(), "Countdown", Anchor::Bottom, {0, size * 0.3f},
                   {size * 1.6f, size * 0.3f}, "", size * 0.2f, Fonts::Digits, Palette::Yellow, 3);
    countdown->raycastTarget = false;
    countdown->gameObject()->AddComponent<CountDownText>()->_txtCountDown = countdown;
    // Hidden from the start, because the Idle state has no track for it and would leave it showing
    // before the first trigger.
    countdown->gameObject()->SetActive(false);
    auto* anim = b->gameObject()->AddComponent<Animator>();
    anim->controller = GiftButtonController();
    return b;
}

} // namespace

// Both buttons sit at the same spot in the root, so they overlap unless PanelGiftsController hides
// one.
PanelGiftsController* BuildGiftButtons(Engine& e, Transform* parent, Anchor anchor,
                                       Vector2 position, float size) {
    RectTransform* root = CreateRect(e, parent, "PanelGifts", anchor, position, {size, size});
    Button* daily = GiftButton(e, root->transform(), "btnDailyGift", {0, 0}, size, Palette::Pink,
                               Icon::Star, "GIFT");
    auto* dailyCtl = daily->gameObject()->AddComponent<ButtonDailyGiftController>();
    // The handler is bound to a component on the button's own object, so the listener and its
    // target belong to the same object.
    daily->onClick.Add<&ButtonDailyGiftController::button_click>(dailyCtl);
    Button* roulette = GiftButton(e, root->transform(), "btnRoulette", {0, 0}, size,
                                  Palette::Purple, Icon::Crate, "SPIN");
    auto* rouletteCtl = roulette->gameObject()->AddComponent<ButtonRoulettetController>();
    roulette->onClick.Add<&ButtonRoulettetController::button_click>(rouletteCtl);
    auto* panel = root->gameObject()->AddComponent<PanelGiftsController>();
    // The panel gets the daily button's controller but only the roulette button's object.
    panel->btnDailyGiftController = dailyCtl;
    panel->btnRouletteController = roulette->gameObject();
    return panel;
}

} // namespace game::GiftsArt
