/*
 * Builds the HUD's widgets as small trees of images and texts: the engine's builders make each
 * piece, and the code here then sets its outline, gradient, shadow and layout. Siblings draw in
 * child order, so the order of the calls decides what covers what. Sizes inside the buttons and
 * the counter pill are mostly fractions of the widget's own size and scale with it. Glosses, icons
 * and captions turn off raycastTarget, which leaves pointers to the button behind them.
 */
#include "game/hud/HudWidgets.h"

#include <algorithm>

namespace game::hud {

using namespace engine;
using namespace engine::ui;

Image* IconImage(Engine& e, Transform* parent, std::string name, Icon icon, Anchor anchor,
                 Vector2 position, float size) {
    Image* img = CreateImage(e, parent, std::move(name), anchor, position, {size, size},
                             Color::white(), ImageShape::Sprite);
    // The icon goes to IconSprite unchecked, so callers must pass a real one; LabelButton tests
    // for Icon::Count before it calls here.
    img->sprite = IconSprite(icon);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

Button* IconButton(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                   Vector2 size, Color face, Icon icon, bool round, std::string_view caption) {
    // The button's own label stays empty; a caption is a separate text at the bottom, which leaves
    // the middle of the face to the icon.
    Button* b = CreateButton(e, parent, std::move(name), anchor, position, size, "", face);
    auto* img = b->GetComponent<Image>();
    if (round)
        img->shape = ImageShape::Ellipse;
    img->outlineWidth = 5;
    img->gradientBottom = {0.7f, 0.7f, 0.74f, 1};
    img->shadowOffset = {0, 7};
    // A glossy cap on the upper part of the face.
    const float m = std::min(size.x, size.y);
    Image* gloss = CreateImage(e, b->transform(), "Gloss", Anchor::Top, {0, m * 0.09f},
                               {size.x * 0.62f, m * 0.3f}, Color(1, 1, 1, 0.22f),
                               round ? ImageShape::Ellipse : ImageShape::Rounded);
    gloss->cornerRadius = m * 0.14f;
    gloss->raycastTarget = false;
    // A caption makes the icon smaller and lifts it to make room. On a 120 by 90 button m is 90:
    // the icon is 45 instead of 54 and sits 7.2 higher, above a caption box 21.6 high.
    const float iconSize = m * (caption.empty() ? 0.6f : 0.5f);
    IconImage(e, b->transform(), "Icon", icon, Anchor::Center,
              {0, caption.empty() ? 0 : -m * 0.08f}, iconSize);
    if (!caption.empty()) {
        Text* t = CreateText(e, b->transform(), "Caption", Anchor::Bottom, {0, -m * 0.08f},
                             {size.x, m * 0.24f}, caption, m * 0.18f, Fonts::Hud, Palette::Text, 3);
        t->raycastTarget = false;
    }
    return b;
}

Button* LabelButton(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                    Vector2 size, std::string_view label, Color face, Icon icon, float fontSize) {
    Button* b =
        CreateButton(e, parent, std::move(name), anchor, position, size, label, face, fontSize);
    auto* img = b->GetComponent<Image>();
    img->outlineWidth = 5;
    img->gradientBottom = {0.72f, 0.72f, 0.76f, 1};
    Image* gloss = CreateImage(e, b->transform(), "Gloss", Anchor::Top, {0, 6},
                               {size.x - 28, size.y * 0.36f}, Color(1, 1, 1, 0.2f));
    gloss->cornerRadius = size.y * 0.18f;
    gloss->raycastTarget = false;
    // The gloss goes under the label: move the label last.
    if (Transform* labelT = b->transform()->Find("Label")) {
        // Detaching and attaching again puts the label at the end of the child list, after the
        // gloss.
        labelT->SetParent(nullptr, false);
        labelT->SetParent(b->transform(), false);
        if (icon != Icon::Count) {
            auto* rt = labelT->gameObject()->GetComponent<RectTransform>();
            // The insets keep the text clear of the icon, and the x position below is half their
            // difference. At height 100 they are 90 and 14, and (90 - 14) / 2 = 38, so a change to
            // one line needs the same change in the other.
            rt->SetInsets(size.y * 0.9f, 0, 14, 0);
            rt->SetAnchoredPosition({size.y * 0.45f - 7, -2});
            if (auto* t = labelT->gameObject()->GetComponent<Text>())
                t->font = Fonts::Hud;
        }
    }
    // Made after the label has moved, so the icon is the last child. Without an icon the label
    // keeps the layout and font that CreateButton gave it.
    if (icon != Icon::Count)
        IconImage(e, b->transform(), "Icon", icon, Anchor::Left, {size.y * 0.24f, 0},
                  size.y * 0.62f);
    return b;
}

Text* CounterPill(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                  Vector2 size, Icon icon, Color numberColor) {
    RectTransform* root = CreateRect(e, parent, std::move(name), anchor, position, size);
    // For a stretched child the size is added to the parent's. At height 50 the pill is 30
    // narrower than the root and shifted 15 right, so its right edge stays flush and its left edge
    // starts 30 in, behind the icon.
    Image* pill = CreateImage(e, root->transform(), "Pill", Anchor::Stretch, {size.y * 0.3f, 0},
                              {-size.y * 0.6f, 0}, Palette::Night.WithAlpha(0.9f));
    pill->cornerRadius = size.y * 0.5f;
    pill->outlineWidth = 4;
    pill->outlineColor = Palette::Ink;
    pill->gradientBottom = {0.75f, 0.75f, 0.85f, 1};
    pill->shadowOffset = {0, 5};
    pill->shadowColor = Palette::Ink.WithAlpha(0.5f);
    pill->raycastTarget = false;
    IconImage(e, root->transform(), "Icon", icon, Anchor::Left, {-size.y * 0.12f, 0},
              size.y * 1.3f);
    // The same sum leaves room for the icon: at height 100 the text is 130 narrower and shifted
    // 50, which gives margins of 115 on the left and 15 on the right.
    Text* t = CreateText(e, root->transform(), "Number", Anchor::Stretch, {size.y * 0.5f, -1},
                         {-size.y * 1.3f, 0}, "0", size.y * 0.78f, Fonts::Digits, numberColor, 3);
    t->shadowOffset = {0, 3};
    t->shadowColor = Palette::Ink.WithAlpha(0.7f);
    // Lets a long number shrink to about half its normal size, from 0.78 to 0.4 of the height.
    t->minFontSize = size.y * 0.4f;
    t->raycastTarget = false;
    return t;
}

// The inner face is inset 14 on each side, so a 600 by 400 card has a 572 by 372 face. It is the
// card's first child, so content added by the caller lies over it.
Image* Card(Engine& e, Transform* parent, std::string name, Vector2 size, Color color) {
    Image* card = CreateImage(e, parent, std::move(name), Anchor::Center, {}, size, color);
    card->cornerRadius = 36;
    card->outlineWidth = 6;
    card->outlineColor = Palette::Ink;
    card->gradientBottom = {0.72f, 0.72f, 0.8f, 1};
    card->shadowOffset = {0, 14};
    card->shadowColor = Palette::Ink.WithAlpha(0.7f);
    // A lighter inner face gives the card its rim.
    Image* face = CreateImage(e, card->transform(), "Face", Anchor::Stretch, {}, {-28, -28},
                              Palette::NightLight.WithAlpha(0.55f));
    face->cornerRadius = 26;
    face->gradientBottom = {0.6f, 0.6f, 0.7f, 0.4f};
    face->raycastTarget = false;
    auto* pop = card->gameObject()->AddComponent<Panel>();
    pop->animateOnEnable = true;
    pop->showSeconds = 0.3f;
    return card;
}

Text* Ribbon(Engine& e, Transform* card, std::string_view title, float width, Color color) {
    // The negative offset raises the ribbon 38 above the card's top edge, so a little under half
    // of its 84 height stands out. The width is the caller's and does not follow the card's.
    Image* ribbon = CreateImage(e, card, "TitleRibbon", Anchor::Top, {0, -38}, {width, 84}, color);
    ribbon->cornerRadius = 28;
    ribbon->outlineWidth = 5;
    ribbon->outlineColor = Palette::Ink;
    ribbon->gradientBottom = {0.78f, 0.66f, 0.58f, 1};
    ribbon->shadowOffset = {0, 6};
    ribbon->shadowColor = Palette::Ink.WithAlpha(0.5f);
    ribbon->raycastTarget = false;
    Text* t = CreateText(e, ribbon->transform(), "Title", Anchor::Stretch, {0, -2}, {-28, 0}, title,
                         48, Fonts::Title, Palette::Text, 4);
    t->minFontSize = 24;
    t->shadowOffset = {0, 4};
    t->shadowColor = Palette::Ink.WithAlpha(0.6f);
    t->raycastTarget = false;
    return t;
}

GameObject* Dimmer(Engine& e, Transform* parent, std::string name, float alpha) {
    Image* dim = CreateImage(e, parent, std::move(name), Anchor::Stretch, {}, {0, 0},
                             Palette::Ink.WithAlpha(alpha), ImageShape::Rectangle);
    auto* panel = dim->gameObject()->AddComponent<Panel>();
    panel->blocksInput = true;
    // A scale of 1 keeps the dimmer at full size while it animates in; starting smaller would bare
    // the canvas edges.
    panel->popScale = 1;
    panel->animateOnEnable = true;
    // Done last, once the panel is set up: activating the returned object shows the dimmer and,
    // through animateOnEnable, starts its animation.
    dim->gameObject()->SetActive(false);
    return dim->gameObject();
}

} // namespace game::hud
