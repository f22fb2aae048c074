/*
 * Builds small trees of UI objects: the rectangle builder makes and places an object, the image
 * and text builders put a graphic on it, and the larger builders nest these and hand the child
 * references to the controlling component. Siblings draw in the order they are created, so
 * backgrounds are made before what lies on them. Under a stretch anchor a size is added to the
 * parent's own, so negative values inset the child. Canvas y grows downwards, which makes a
 * negative y offset a lift.
 */
#include "engine/ui/Widgets.h"

namespace engine::ui {

Canvas* CreateCanvas(Engine& e, std::string name, int sortingOrder) {
    GameObject* o = e.CreateObject(std::move(name));
    auto* rt = o->AddComponent<RectTransform>();
    // The anchors span the whole area and the zero sizeDelta adds nothing to it, so the canvas
    // root fills its space exactly.
    rt->SetAnchor(Anchor::Stretch);
    rt->sizeDelta = {0, 0};
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

RectTransform* CreateRect(Engine& e, Transform* parent, std::string name, Anchor anchor,
                          Vector2 position, Vector2 size) {
    GameObject* o = e.CreateObject(std::move(name), parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->Place(anchor, position, size);
    return rt;
}

Image* CreateImage(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                   Vector2 size, Color color, ImageShape shape) {
    RectTransform* rt = CreateRect(e, parent, std::move(name), anchor, position, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    img->shape = shape;
    return img;
}

Text* CreateText(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                 Vector2 size, std::string_view text, float fontSize, FontId font, Color color,
                 float outline) {
    RectTransform* rt = CreateRect(e, parent, std::move(name), anchor, position, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->font = font;
    t->color = color;
    t->outlineWidth = outline;
    t->outlineColor = Theme::Ink;
    return t;
}

Button* CreateButton(Engine& e, Transform* parent, std::string name, Anchor anchor,
                     Vector2 position, Vector2 size, std::string_view label, Color face,
                     float fontSize) {
    Image* img = CreateImage(e, parent, std::move(name), anchor, position, size, face);
    // Taking the shorter side keeps the corners in proportion on wide buttons: 300 by 100 gives a
    // radius of 28.
    img->cornerRadius = std::min(size.x, size.y) * 0.28f;
    img->gradientBottom = {0.78f, 0.78f, 0.78f, 1};
    img->outlineWidth = 4;
    img->outlineColor = Theme::Ink;
    img->shadowOffset = {0, 6};
    img->shadowColor = Theme::Ink.WithAlpha(0.55f);
    GameObject* o = img->gameObject();
    auto* b = o->AddComponent<Button>();
    // An empty label creates no "Label" child, so code that looks the child up must allow for its
    // absence.
    if (!label.empty()) {
        // The label is 16 units narrower than the button, 8 on each side, and sits 2 units above
        // the centre.
        Text* t = CreateText(e, o->transform(), "Label", Anchor::Stretch, {0, -2}, {-16, 0}, label,
                             fontSize, Fonts::Hud, Theme::TextLight, 3);
        t->shadowOffset = {0, 3};
        t->shadowColor = Theme::Ink.WithAlpha(0.6f);
        // The minimum follows the requested size: the default 34 gives 17.
        t->minFontSize = fontSize * 0.5f;
    }
    return b;
}

// Returns the fill, not the track. The position and size given here belong to the track, so moving
// or hiding the whole bar has to go through the fill's parent.
Image* CreateBar(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                 Vector2 size, Color fill) {
    Image* track = CreateImage(e, parent, std::move(name), anchor, position, size, Theme::Ink);
    track->cornerRadius = size.y * 0.5f;
    track->raycastTarget = false;
    track->shadowOffset = {0, 4};
    track->shadowColor = Theme::Ink.WithAlpha(0.4f);
    Image* f = CreateImage(e, track->transform(), "Fill", Anchor::Stretch, {}, {-8, -8}, fill);
    // The fill is 8 units shorter than the track, 4 on each side, and its radius shrinks to match.
    // A bar 34 high has a track radius of 17 and a fill radius of 13, which keeps the rounded ends
    // concentric.
    f->cornerRadius = (size.y - 8) * 0.5f;
    f->gradientBottom = {0.75f, 0.75f, 0.75f, 1};
    f->fillMethod = FillMethod::Horizontal;
    f->raycastTarget = false;
    return f;
}

Slider* CreateSlider(Engine& e, Transform* parent, std::string name, Anchor anchor,
                     Vector2 position, Vector2 size, Color fill) {
    // The slider's rectangle is taller than its track so the handle is easy to grab.
    RectTransform* rt = CreateRect(e, parent, std::move(name), anchor, position, size);
    GameObject* o = rt->gameObject();
    auto* hit = o->AddComponent<Image>();
    // Invisible, but it covers the slider's full rectangle. The track, fill and handle all turn
    // raycastTarget off, leaving this image as the one pointer target.
    hit->color = Color::clear();
    auto* s = o->AddComponent<Slider>();
    s->targetGraphic = nullptr;
    // The track takes 36% of the height but never less than 12: a slider 50 high gets 18, while
    // one 30 high would get 10.8 and is raised to 12.
    const float th = std::max(12.0f, size.y * 0.36f);
    // The track is narrower than the slider by one handle width, leaving half a handle free at
    // each end. A 300 by 50 slider has a 250 wide track, so a handle centred on either end of it
    // stays inside the rectangle.
    Image* track = CreateImage(e, o->transform(), "Track", Anchor::StretchMiddle, {}, {-size.y, th},
                               Theme::Ink);
    track->cornerRadius = th * 0.5f;
    track->raycastTarget = false;
    RectTransform* area =
        CreateRect(e, track->transform(), "FillArea", Anchor::Stretch, {}, {-6, -6});
    Image* f = CreateImage(e, area->transform(), "Fill", Anchor::Stretch, {}, {0, 0}, fill);
    f->cornerRadius = (th - 6) * 0.5f;
    f->gradientBottom = {0.8f, 0.8f, 0.8f, 1};
    f->raycastTarget = false;
    // Created after the fill under the same parent, so the handle is drawn over it. It is as wide
    // and high as the slider's full height, not the track's.
    Image* h = CreateImage(e, area->transform(), "Handle", Anchor::Left, {}, {size.y, size.y},
                           Theme::TextLight, ImageShape::Ellipse);
    h->outlineWidth = 4;
    h->outlineColor = Theme::Ink;
    h->gradientBottom = {0.82f, 0.82f, 0.86f, 1};
    h->shadowOffset = {0, 4};
    h->shadowColor = Theme::Ink.WithAlpha(0.5f);
    h->raycastTarget = false;
    // The slider sizes its fill during layout through this reference; it does not depend on the
    // child names.
    s->fillRect = f->GetComponent<RectTransform>();
    s->fillRect->sizeDelta = {0, 0};
    s->handleRect = h->GetComponent<RectTransform>();
    // The visible handle is the slider's target graphic, not the clear image on the slider's own
    // object.
    s->targetGraphic = h;
    return s;
}

ScrollView* CreateScrollView(Engine& e, Transform* parent, std::string name, Anchor anchor,
                             Vector2 position, Vector2 size) {
    RectTransform* rt = CreateRect(e, parent, std::move(name), anchor, position, size);
    GameObject* o = rt->gameObject();
    auto* bg = o->AddComponent<Image>();
    bg->color = Color::clear(); // catches drags over the gaps between cards
    auto* sv = o->AddComponent<ScrollView>();
    RectTransform* content =
        CreateRect(e, o->transform(), "Content", Anchor::Left, {}, {size.x, size.y});
    // Anchor and pivot both sit at the middle of the left edge, so the content's left side stays
    // put while it grows to the right. Cards adding up to 900 units in a 400 wide viewport run
    // from 0 to 900.
    content->anchorMin = content->anchorMax = {0, 0.5f};
    content->pivot = {0, 0.5f};
    auto* lg = content->gameObject()->AddComponent<LayoutGroup>();
    lg->axis = LayoutAxis::Horizontal;
    // The group sets the content's size from its children, so the viewport size given above is
    // only a starting value.
    lg->fitContent = true;
    sv->content = content;
    return sv;
}

InputField* CreateInputField(Engine& e, Transform* parent, std::string name, Anchor anchor,
                             Vector2 position, Vector2 size, std::string_view placeholder) {
    Image* box = CreateImage(e, parent, std::move(name), anchor, position, size, Theme::Ink);
    box->cornerRadius = 14;
    box->outlineWidth = 3;
    box->outlineColor = Theme::NightLight;
    GameObject* o = box->gameObject();
    auto* field = o->AddComponent<InputField>();
    // A scale of 1 keeps the box from changing size when pressed.
    field->looks.pressedScale = 1.0f;
    field->looks.focused = {0.9f, 0.95f, 1.0f, 1};
    // The placeholder and the typed text share the same inset (16 units on each side), font size
    // and left alignment, so typing starts exactly where the placeholder stood. Change both
    // together. A box 60 high gives a font size of 27.6.
    Text* ph = CreateText(e, o->transform(), "Placeholder", Anchor::Stretch, {}, {-32, 0},
                          placeholder, size.y * 0.46f, Fonts::Hud, Theme::Grey);
    ph->alignment = TextAlign::Left;
    Text* t = CreateText(e, o->transform(), "Text", Anchor::Stretch, {}, {-32, 0}, "",
                         size.y * 0.46f, Fonts::Hud, Theme::TextLight);
    t->alignment = TextAlign::Left;
    t->caretColor = Theme::Yellow;
    field->textComponent = t;
    field->placeholder = ph;
    return field;
}

Panel* CreatePopup(Engine& e, Transform* canvas, std::string name, Vector2 size,
                   std::string_view title) {
    // The dimmer is the popup's root: the card is its child, so activating or deactivating this
    // object affects the whole popup.
    Image* dim = CreateImage(e, canvas, std::move(name), Anchor::Stretch, {}, {0, 0},
                             Theme::Ink.WithAlpha(0.62f), ImageShape::Rectangle);
    GameObject* o = dim->gameObject();
    auto* panel = o->AddComponent<Panel>();
    panel->blocksInput = true;
    panel->popScale = 1; // the dimmer only fades; the card pops
    panel->animateOnEnable = true;
    Image* card = CreateImage(e, o->transform(), "Card", Anchor::Center, {}, size, Theme::Night);
    // The card has a Panel of its own for the pop, apart from the one on the dimmer. Only the
    // dimmer's Panel is returned.
    auto* pop = card->gameObject()->AddComponent<Panel>();
    pop->animateOnEnable = true;
    pop->showSeconds = 0.3f;
    card->cornerRadius = 34;
    card->outlineWidth = 6;
    card->outlineColor = Theme::Ink;
    card->gradientBottom = {0.8f, 0.8f, 0.85f, 1};
    card->shadowOffset = {0, 12};
    card->shadowColor = Theme::Ink.WithAlpha(0.7f);
    if (!title.empty()) {
        // The ribbon leaves 60 units of the card's width free until it reaches its cap: a 400 wide
        // card gets 340, and from 520 upwards it stays at 460. The negative y lifts it over the
        // card's top edge.
        Image* ribbon = CreateImage(e, card->transform(), "TitleRibbon", Anchor::Top, {0, -34},
                                    {std::min(size.x - 60, 460.0f), 78}, Theme::Orange);
        ribbon->cornerRadius = 26;
        ribbon->outlineWidth = 5;
        ribbon->outlineColor = Theme::Ink;
        ribbon->gradientBottom = {0.8f, 0.7f, 0.6f, 1};
        ribbon->shadowOffset = {0, 6};
        ribbon->shadowColor = Theme::Ink.WithAlpha(0.5f);
        Text* t = CreateText(e, ribbon->transform(), "Title", Anchor::Stretch, {0, -2}, {-24, 0},
                             title, 46, Fonts::Title, Theme::TextLight, 4);
        t->minFontSize = 24;
    }
    // Done last, once every child and component is in place, so the finished popup starts inactive
    // as a whole.
    o->SetActive(false);
    return panel;
}

} // namespace engine::ui
