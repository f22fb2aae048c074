#pragma once
// Builders for UI objects, for scene builders and templates: each makes a child object with a
// RectTransform placed by an anchor preset (position and size in canvas units) and the widget
// components, styled in the game's cartoon look (rounded, outlined, drop shadow). They return
// the main component; reach the object through ->gameObject().
//
//   auto* canvas = ui::CreateCanvas(engine, "HUD");
//   auto* fire = ui::CreateButton(engine, canvas->transform(), "Fire", ui::Anchor::BottomRight,
//                                 {-40, -40}, {170, 170}, "FIRE", ui::Theme::Red);
//   fire->SetAction("fire");                        // Space / J / pad A hold it too
//   fire->onPress.Add<&UIButtonEvents::FireButtonPressed>(buttons);
//   auto* bar = ui::CreateBar(engine, canvas->transform(), "Health", ui::Anchor::TopLeft,
//                             {40, 40}, {320, 34}, ui::Theme::Green);
//   bar->fillAmount = health / maxHealth;
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine::ui {

namespace Theme {
constexpr Color Ink = Color::FromRGB(0x1c1233);   // outlines, shadows
constexpr Color Night = Color::FromRGB(0x2e2156); // panels
constexpr Color NightLight = Color::FromRGB(0x43327a);
constexpr Color Orange = Color::FromRGB(0xff8c1a);
constexpr Color Green = Color::FromRGB(0x5fd35a);
constexpr Color Red = Color::FromRGB(0xec4a3f);
constexpr Color Yellow = Color::FromRGB(0xffd43b);
constexpr Color Teal = Color::FromRGB(0x33c4c9);
constexpr Color Purple = Color::FromRGB(0xa15bf0);
constexpr Color Grey = Color::FromRGB(0x8a86a0);
constexpr Color TextLight = Color::FromRGB(0xfff7e6);
} // namespace Theme

// A root object with a Canvas (and its RectTransform).
Canvas* CreateCanvas(Engine& e, std::string name, int sortingOrder = 0);
// An empty UI object.
RectTransform* CreateRect(Engine& e, Transform* parent, std::string name, Anchor anchor,
                          Vector2 position, Vector2 size);
// A filled shape. Rounded by default; set ->shape for others.
Image* CreateImage(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                   Vector2 size, Color color, ImageShape shape = ImageShape::Rounded);
// A text; outlined in Ink when outline > 0.
Text* CreateText(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                 Vector2 size, std::string_view text, float fontSize, FontId font = Fonts::Hud,
                 Color color = Theme::TextLight, float outline = 0);
// A rounded, outlined button with a label (child "Label", a Text stretched over it).
Button* CreateButton(Engine& e, Transform* parent, std::string name, Anchor anchor,
                     Vector2 position, Vector2 size, std::string_view label, Color face,
                     float fontSize = 34);
// A bar: a dark rounded track with a child "Fill" image (horizontal fill amount) returned.
Image* CreateBar(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                 Vector2 size, Color fill);
// A slider: track, fill and a round handle.
Slider* CreateSlider(Engine& e, Transform* parent, std::string name, Anchor anchor,
                     Vector2 position, Vector2 size, Color fill);
// A scroll view (its own rectangle is the viewport) whose "Content" child has a horizontal
// LayoutGroup; add pages or cards under ->content.
ScrollView* CreateScrollView(Engine& e, Transform* parent, std::string name, Anchor anchor,
                             Vector2 position, Vector2 size);
// A text entry box with its text and placeholder.
InputField* CreateInputField(Engine& e, Transform* parent, std::string name, Anchor anchor,
                             Vector2 position, Vector2 size, std::string_view placeholder);
// A modal popup: a full-canvas dimmer (catches every pointer) with a Panel that blocks input
// outside it, holding a centred card of `size` with a title. Starts hidden; Show() pops it in.
// Put the popup's widgets under the returned panel's child "Card".
Panel* CreatePopup(Engine& e, Transform* canvas, std::string name, Vector2 size,
                   std::string_view title);

} // namespace engine::ui
