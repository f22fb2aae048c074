#pragma once
// The HUD's look: the cartoon widgets its layouts are made of (counter pills, round buttons
// with icons, card popups), on top of the engine's UI builders.
#include "engine/ui/Widgets.h"
#include "game/hud/HudIcons.h"

#include <string>
#include <string_view>

namespace game::hud {

namespace Palette {
using engine::Color;
constexpr Color Ink = engine::ui::Theme::Ink;
constexpr Color Night = engine::ui::Theme::Night;
constexpr Color NightLight = engine::ui::Theme::NightLight;
constexpr Color Text = engine::ui::Theme::TextLight;
constexpr Color Yellow = engine::ui::Theme::Yellow;
constexpr Color Orange = engine::ui::Theme::Orange;
constexpr Color Red = Color::FromRGB(0xf2453d);
constexpr Color Blood = Color::FromRGB(0xff3b5c);
constexpr Color Green = Color::FromRGB(0x62d84e);
constexpr Color Acid = Color::FromRGB(0x9be22d);
constexpr Color Teal = Color::FromRGB(0x2fb8d6);
constexpr Color Purple = Color::FromRGB(0xa45cf2);
constexpr Color Pink = Color::FromRGB(0xff86b8);
constexpr Color Grey = Color::FromRGB(0x7d7896);
} // namespace Palette

// An icon image (vector sprite, kept square), not catching pointers.
engine::ui::Image* IconImage(engine::Engine& e, engine::Transform* parent, std::string name,
                             Icon icon, engine::ui::Anchor anchor, engine::Vector2 position,
                             float size);
// A round (or rounded-square) button with an icon and an optional small caption under it.
engine::ui::Button* IconButton(engine::Engine& e, engine::Transform* parent, std::string name,
                               engine::ui::Anchor anchor, engine::Vector2 position,
                               engine::Vector2 size, engine::Color face, Icon icon,
                               bool round = true, std::string_view caption = {});
// A wide labelled button, optionally with an icon left of the label.
engine::ui::Button* LabelButton(engine::Engine& e, engine::Transform* parent, std::string name,
                                engine::ui::Anchor anchor, engine::Vector2 position,
                                engine::Vector2 size, std::string_view label, engine::Color face,
                                Icon icon = Icon::Count, float fontSize = 36);
// A dark counter pill with an icon over its left end; returns the number's text.
engine::ui::Text* CounterPill(engine::Engine& e, engine::Transform* parent, std::string name,
                              engine::ui::Anchor anchor, engine::Vector2 position,
                              engine::Vector2 size, Icon icon, engine::Color numberColor);
// A card with an outline and a drop shadow that pops in when shown.
engine::ui::Image* Card(engine::Engine& e, engine::Transform* parent, std::string name,
                        engine::Vector2 size, engine::Color color = Palette::Night);
// The title ribbon across the top of a card; returns its text.
engine::ui::Text* Ribbon(engine::Engine& e, engine::Transform* card, std::string_view title,
                         float width, engine::Color color = Palette::Orange);
// A full-canvas dimmer that blocks what is under it (the root of a modal popup), inactive.
engine::GameObject* Dimmer(engine::Engine& e, engine::Transform* parent, std::string name,
                           float alpha = 0.62f);

} // namespace game::hud
