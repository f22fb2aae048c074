/*
 * Builds a demo screen on three canvases and keeps it moving with one component. BuildHud and
 * BuildMenu create the widgets and hand those that change to a ShowcaseDriver, whose Update writes
 * fills, colours and texts from the time, the frame count and the widgets' own values. Input goes
 * the other way: callbacks on the widgets call into the driver, mostly to show a line naming the
 * event. Update uses its pointers without null tests, so both builders have to finish before it
 * first runs.
 */
#include "engine/ui/Showcase.h"

#include "engine/ui/Widgets.h"

#include <cmath>
#include <cstdio>

namespace engine::ui {

namespace {

// Arrow pointing left or right, in 0..1 of its box.
std::vector<Vector2> Arrow(bool right) {
    std::vector<Vector2> p = {{0.72f, 0.18f}, {0.72f, 0.82f}, {0.22f, 0.5f}};
    // Mirrors the left arrow about x = 0.5, so the tip moves from 0.22 to 0.78.
    if (right)
        for (Vector2& v : p)
            v.x = 1 - v.x;
    return p;
}

Image* Icon(Engine& e, Transform* parent, const char* name, Anchor a, Vector2 pos, Vector2 size,
            Color c, ImageShape shape) {
    Image* i = CreateImage(e, parent, name, a, pos, size, c, shape);
    // Icons are decoration on top of buttons, cards and pills, so they are not pointer targets
    // themselves.
    i->raycastTarget = false;
    i->outlineWidth = 3;
    i->outlineColor = Theme::Ink;
    i->gradientBottom = {0.8f, 0.8f, 0.8f, 1};
    return i;
}

Image* Pill(Engine& e, Transform* parent, const char* name, Anchor a, Vector2 pos, Vector2 size) {
    Image* p = CreateImage(e, parent, name, a, pos, size, Theme::Ink.WithAlpha(0.72f));
    // Half the height makes both ends full half circles: a pill 54 high gets a radius of 27.
    p->cornerRadius = size.y * 0.5f;
    p->raycastTarget = false;
    return p;
}

// Moves the showcase's values so fills and numbers change on their own, and reports events.
class ShowcaseDriver : public Component {
public:
    // These point to widgets owned by the canvases, not by the driver. BuildHud fills in the HUD
    // ones, BuildMenu the event line, sliders, cards, dots and page text. A new field that Update
    // reads must be set in one of the two.
    Image* health = nullptr;
    Text* healthText = nullptr;
    Text* kills = nullptr;
    Text* brains = nullptr;
    Text* timer = nullptr;
    Button* airstrike = nullptr;
    Image* cooldown = nullptr;
    Button* fire = nullptr;
    Text* fireHint = nullptr;
    Text* eventLine = nullptr;
    Text* musicValue = nullptr;
    Text* sfxValue = nullptr;
    Slider* music = nullptr;
    Slider* sfx = nullptr;
    ScrollView* cards = nullptr;
    Image* dots[5] = {};
    Text* pageText = nullptr;

    // HUD buttons are wired to this before eventLine exists. That works because the pointer is
    // read when an event arrives, by which time BuildMenu has set it.
    void Report(const char* what) { eventLine->SetFormat("Último evento: %s", what); }

    void Update() override {
        const float t = static_cast<float>(engine().time().unscaledTime);
        // Swings between 0.15 and 0.95 about every 9 s, so the bar is never empty or full. It
        // starts at 0.55, shown as 55.
        const float h = 0.55f + 0.4f * std::sin(t * 0.7f);
        health->fillAmount = h;
        health->color = Color::Lerp(Theme::Red, Theme::Green, h);
        healthText->SetInt(static_cast<long long>(std::lround(h * 100)));
        // Kills go up by one each frame and brains by one every seventh, through integer division:
        // frame 70 shows 1270 and 4810.
        kills->SetInt(1200 + engine().time().frameCount);
        brains->SetInt(4800 + engine().time().frameCount / 7);
        const int secs = static_cast<int>(t);
        // Minutes are not wrapped into hours: 125 s reads 02:05 and 3700 s reads 61:40.
        timer->SetFormat("%02d:%02d", secs / 60, secs % 60);
        // The air strike recharges in 4 s; pressing it spends the charge.
        charge_ = std::min(1.0f, charge_ + engine().time().unscaledDeltaTime / 4.0f);
        // The cover is the part still missing: the starting charge of 0.3 leaves 0.7 of the button
        // covered.
        cooldown->fillAmount = 1 - charge_;
        // The min above stops the charge at exactly 1, so this test holds from the moment it is
        // full until SpendAirStrike empties it.
        airstrike->interactable = charge_ >= 1;
        if (fire->held())
            fireHint->SetFormat("Disparando %.1f s", fire->heldSeconds());
        else
            fireHint->SetText("Mantén FUEGO");
        // Slider values are polled here each frame rather than through onValueChanged, so the
        // label is right from the first Update. A value of 0.7 prints as "70 %"; the doubled sign
        // in the format stands for one.
        musicValue->SetFormat("%d %%", static_cast<int>(std::lround(music->value() * 100)));
        sfxValue->SetFormat("%d %%", static_cast<int>(std::lround(sfx->value() * 100)));
        const int page = cards->page();
        for (int i = 0; i < 5; ++i) {
            // page counts from 0, and the matching dot is both yellow and larger. The other four
            // are reset each frame, so no previous page has to be remembered.
            dots[i]->color = i == page ? Theme::Yellow : Theme::Grey.WithAlpha(0.7f);
            dots[i]->transform()->SetLocalScale(i == page ? Vector3{1.3f, 1.3f, 1}
                                                          : Vector3{1, 1, 1});
        }
        pageText->SetFormat("%d / %d", page + 1, cards->pageCount());
    }
    // Only the charge changes here; the next Update disables the button and draws the cover again.
    void SpendAirStrike() { charge_ = 0; }

private:
    // Starts partly charged, so the recharge is visible at once and the button is ready after 0.7
    // * 4 = 2.8 s.
    float charge_ = 0.3f;
};

// damage and range are fractions from 0 to 1, because they go straight into a bar's fillAmount.
// name has to be a string literal, since the buy callback keeps the bare pointer.
struct WeaponCard {
    const char* name;
    Color color;
    ImageShape shape;
    float damage, range;
    int cost;
};

void BuildHud(Engine& e, Canvas* hud, ShowcaseDriver* d) {
    Transform* r = hud->transform();
    // The HUD widgets below all hang from this rectangle instead of the canvas, so its fitSafeArea
    // setting applies to the whole HUD.
    RectTransform* safe = CreateRect(e, r, "Safe", Anchor::Stretch, {}, {});
    safe->fitSafeArea = true;
    Transform* s = safe->transform();

    // Health: a heart-red badge and a bar whose fill and colour follow the health.
    Image* heart = Icon(e, s, "HealthBadge", Anchor::TopLeft, {24, 18}, {64, 64}, Theme::Red,
                        ImageShape::Ellipse);
    CreateText(e, heart->transform(), "Plus", Anchor::Stretch, {0, -3}, {}, "+", 46, Fonts::Title,
               Theme::TextLight, 3);
    Image* fill = CreateBar(e, s, "HealthBar", Anchor::TopLeft, {78, 32}, {300, 38}, Theme::Green);
    d->health = fill;
    // CreateBar returns the fill, so the number is attached to the fill's parent and is laid out
    // against the whole bar.
    d->healthText = CreateText(e, fill->transform()->parent(), "Value", Anchor::Stretch, {-14, 0},
                               {-28, 0}, "100", 30, Fonts::Digits, Theme::TextLight, 3);
    d->healthText->alignment = TextAlign::Right;
    // Kills (a glyph from the fallback face) and the run's time.
    Image* killPill = Pill(e, s, "Kills", Anchor::TopLeft, {24, 92}, {210, 54});
    CreateText(e, killPill->transform(), "Skull", Anchor::Left, {16, 0}, {40, 44}, "☠", 34,
               Fonts::Body, Theme::TextLight);
    d->kills = CreateText(e, killPill->transform(), "Count", Anchor::Stretch, {18, 1}, {-70, 0},
                          "0", 42, Fonts::Digits, Theme::Yellow, 3);
    d->kills->alignment = TextAlign::Left;
    // 244 is the kills pill's left edge plus its width, 24 + 210, and a gap of 10.
    Image* timePill = Pill(e, s, "Time", Anchor::TopLeft, {244, 92}, {134, 54});
    d->timer = CreateText(e, timePill->transform(), "Clock", Anchor::Stretch, {0, 1}, {}, "00:00",
                          40, Fonts::Digits, Theme::TextLight, 3);

    // Currency pill, top right.
    Image* money = Pill(e, s, "Currency", Anchor::TopRight, {-112, 22}, {250, 58});
    Icon(e, money->transform(), "Brain", Anchor::Left, {10, 0}, {44, 38}, Color::FromRGB(0xff8fb8),
         ImageShape::Ellipse);
    d->brains = CreateText(e, money->transform(), "Brains", Anchor::Stretch, {30, 1}, {-80, 0}, "0",
                           42, Fonts::Digits, Theme::TextLight, 3);
    d->brains->alignment = TextAlign::Left;
    Image* gem = Icon(e, money->transform(), "Diamond", Anchor::Right, {-60, 0}, {34, 40},
                      Theme::Teal, ImageShape::Polygon);
    // Points are fractions of the icon's box: a four-cornered gem whose widest line lies at 0.4 of
    // its height.
    gem->polygon = {{0.5f, 0}, {1, 0.4f}, {0.5f, 1}, {0, 0.4f}};
    CreateText(e, money->transform(), "Diamonds", Anchor::Right, {-12, 1}, {44, 50}, "35", 40,
               Fonts::Digits, Theme::TextLight, 3);

    // Hold buttons: move left and right (A/D, arrows, d-pad, stick), fire (Space, J, pad A).
    for (int i = 0; i < 2; ++i) {
        const bool right = i == 1;
        // Both buttons are 150 wide, so the left one ends at 174 and the right one starts at 196,
        // a gap of 22 between the thumbs' targets.
        Button* b = CreateButton(e, s, right ? "Right" : "Left", Anchor::BottomLeft,
                                 {right ? 196.0f : 24.0f, -24}, {150, 150}, "", Theme::Teal);
        b->SetAction(right ? "right" : "left");
        b->GetComponent<Image>()->color = Theme::Teal.WithAlpha(0.9f);
        Image* arrow = Icon(e, b->transform(), "Arrow", Anchor::Stretch, {}, {-40, -40},
                            Theme::TextLight, ImageShape::Polygon);
        arrow->polygon = Arrow(right);
        // right is captured by value because it is gone after this loop pass, while the callback
        // runs much later.
        b->onPress.Add([d, right] { d->Report(right ? "derecha pulsada" : "izquierda pulsada"); });
        b->onRelease.Add(
            [d, right] { d->Report(right ? "derecha soltada" : "izquierda soltada"); });
    }
    Button* fire = CreateButton(e, s, "Fire", Anchor::BottomRight, {-24, -24}, {176, 176}, "FUEGO",
                                Theme::Red, 36);
    fire->GetComponent<Image>()->shape = ImageShape::Ellipse;
    fire->SetAction("fire");
    fire->onPress.Add([d] { d->Report("fuego pulsado"); });
    fire->onRelease.Add([d] { d->Report("fuego soltado"); });
    d->fire = fire;
    // Sits just above the fire button: margin 24 plus height 176 plus a gap of 6 gives 206.
    d->fireHint = CreateText(e, s, "FireHint", Anchor::BottomRight, {-24, -206}, {240, 36},
                             "Mantén FUEGO", 26, Fonts::Hud, Theme::TextLight, 3);
    d->fireHint->alignment = TextAlign::Right;

    // Air strike: recharges with a radial cooldown over it; K or pad Y when it is ready.
    Button* air = CreateButton(e, s, "AirStrike", Anchor::BottomRight, {-222, -40}, {120, 120}, "",
                               Theme::Purple);
    air->GetComponent<Image>()->shape = ImageShape::Ellipse;
    air->SetAction("airstrike");
    Image* bolt = Icon(e, air->transform(), "Bolt", Anchor::Stretch, {}, {-44, -36}, Theme::Yellow,
                       ImageShape::Polygon);
    bolt->polygon = {{0.62f, 0}, {0.1f, 0.58f}, {0.45f, 0.58f},
                     {0.36f, 1}, {0.9f, 0.38f}, {0.55f, 0.38f}};
    Image* cd = CreateImage(e, air->transform(), "Cooldown", Anchor::Stretch, {}, {-8, -8},
                            Theme::Ink.WithAlpha(0.7f), ImageShape::Ellipse);
    cd->fillMethod = FillMethod::Radial;
    cd->raycastTarget = false;
    d->cooldown = cd;
    d->airstrike = air;
    CreateText(e, air->transform(), "Key", Anchor::Bottom, {0, 26}, {60, 30}, "K", 24, Fonts::Hud,
               Theme::TextLight, 3);
    // Update leaves the button interactable only at full charge, so the handler spends it without
    // checking the charge again.
    air->onClick.Add([d] {
        d->SpendAirStrike();
        d->Report("¡ataque aéreo!");
    });
}

void BuildMenu(Engine& e, Canvas* menu, Canvas* top, ShowcaseDriver* d) {
    Transform* r = menu->transform();
    Text* title = CreateText(e, r, "Title", Anchor::Top, {0, 14}, {560, 80}, "Grave Mire", 64,
                             Fonts::Title, Theme::Orange, 5);
    title->shadowOffset = {0, 5};
    title->shadowColor = Theme::Ink.WithAlpha(0.8f);
    d->eventLine = CreateText(e, r, "Event", Anchor::Top, {0, 92}, {560, 34}, "Último evento: —",
                              24, Fonts::Hud, Theme::TextLight, 3);

    // Settings card.
    Image* card = CreateImage(e, r, "Settings", Anchor::Left, {24, -8}, {430, 318},
                              Theme::Night.WithAlpha(0.94f));
    card->cornerRadius = 26;
    card->outlineWidth = 5;
    card->outlineColor = Theme::Ink;
    card->gradientBottom = {0.8f, 0.8f, 0.86f, 1};
    card->shadowOffset = {0, 8};
    card->shadowColor = Theme::Ink.WithAlpha(0.6f);
    Transform* c = card->transform();
    CreateText(e, c, "Heading", Anchor::Top, {0, 10}, {380, 50}, "Ajustes", 40, Fonts::Title,
               Theme::Yellow, 4);
    const char* labels[2] = {"Música", "Efectos"};
    for (int i = 0; i < 2; ++i) {
        // Rows are 58 apart, at 70 and 128. The slider is 4 taller than its 46 high label, so
        // starting it at y - 2 puts both on the same centre line.
        const float y = 70 + i * 58.0f;
        Text* l = CreateText(e, c, labels[i], Anchor::TopLeft, {22, y}, {110, 46}, labels[i], 28,
                             Fonts::Hud, Theme::TextLight, 2);
        l->alignment = TextAlign::Left;
        Slider* sl = CreateSlider(e, c, "Slider", Anchor::TopLeft, {128, y - 2}, {210, 50},
                                  i == 0 ? Theme::Orange : Theme::Teal);
        // Sets the starting value without raising onValueChanged. The value text is created empty
        // and filled by the driver's first Update.
        sl->SetValueWithoutNotify(i == 0 ? 0.7f : 0.45f);
        Text* v = CreateText(e, c, "Value", Anchor::TopLeft, {344, y}, {70, 46}, "", 26,
                             Fonts::Digits, Theme::TextLight, 2);
        (i == 0 ? d->music : d->sfx) = sl;
        (i == 0 ? d->musicValue : d->sfxValue) = v;
    }
    InputField* name =
        CreateInputField(e, c, "Name", Anchor::TopLeft, {22, 190}, {386, 54}, "Escribe tu nombre…");
    name->characterLimit = 16;
    name->onSubmit.Add([d](std::string_view) { d->Report("nombre guardado"); });
    Button* play = CreateButton(e, c, "Play", Anchor::BottomLeft, {22, -16}, {120, 56}, "Jugar",
                                Theme::Green, 28);
    Button* shop = CreateButton(e, c, "Shop", Anchor::Bottom, {0, -16}, {120, 56}, "Tienda",
                                Theme::Orange, 28);
    // Shows the disabled look for good: unlike the air strike, nothing in the driver turns this
    // button on again.
    shop->interactable = false;
    Button* pause = CreateButton(e, c, "Pause", Anchor::BottomRight, {-22, -16}, {120, 56}, "Pausa",
                                 Theme::Purple, 28);
    play->onClick.Add([d] { d->Report("Jugar"); });
    // The menu canvas has navigation switched on by BuildWidgetShowcase; this names the button its
    // focus begins with.
    menu->firstSelected = play;

    // Weapon cards in a scroll view that snaps to pages, with page dots.
    ScrollView* sv = CreateScrollView(e, r, "Weapons", Anchor::Right, {-24, -56}, {520, 300});
    sv->snapToPages = true;
    // One page is one card plus its gap, 240 + 20, so each snap moves along by a single card
    // although the view is 520 wide and shows about two.
    sv->pageWidth = 260;
    sv->navigable = true;
    // Relies on CreateScrollView having put a LayoutGroup on the content, as the result is used
    // without a test. The group places the cards, which is why they are created with an empty
    // position.
    auto* lg = sv->content->GetComponent<LayoutGroup>();
    lg->spacing = 20;
    lg->padLeft = 10;
    lg->padRight = 10;
    const WeaponCard weapons[] = {
        {"Escopeta", Theme::Orange, ImageShape::Rounded, 0.8f, 0.3f, 300},
        {"Pistola", Theme::Teal, ImageShape::Ellipse, 0.35f, 0.6f, 150},
        {"Uzi", Theme::Purple, ImageShape::Star, 0.5f, 0.5f, 450},
        {"Rifle", Theme::Green, ImageShape::Polygon, 0.65f, 0.9f, 600},
        {"Cohetes", Theme::Red, ImageShape::Star, 1.0f, 0.8f, 900},
        {"Granada", Theme::Yellow, ImageShape::Ellipse, 0.9f, 0.4f, 750},
    };
    for (const WeaponCard& w : weapons) {
        Image* wc = CreateImage(e, sv->content->transform(), w.name, Anchor::Center, {}, {240, 280},
                                Theme::NightLight);
        wc->cornerRadius = 22;
        wc->outlineWidth = 4;
        wc->outlineColor = Theme::Ink;
        wc->gradientBottom = {0.75f, 0.75f, 0.8f, 1};
        Transform* t = wc->transform();
        CreateText(e, t, "Name", Anchor::Top, {0, 8}, {220, 44}, w.name, 34, Fonts::Title,
                   Theme::TextLight, 3);
        Image* icon = Icon(e, t, "Icon", Anchor::Top, {0, 58}, {84, 70}, w.color, w.shape);
        // An Image of shape Polygon needs its points supplied. Every polygon weapon gets this same
        // outline, and in this table that is only the rifle.
        if (w.shape == ImageShape::Polygon)
            icon->polygon = {{0, 0.35f}, {1, 0.2f}, {1, 0.55f}, {0.35f, 1}, {0.1f, 0.7f}};
        const char* stat[2] = {"Daño", "Alcance"};
        const float val[2] = {w.damage, w.range};
        for (int k = 0; k < 2; ++k) {
            Text* sl = CreateText(e, t, stat[k], Anchor::TopLeft, {14, 138 + k * 30.0f}, {80, 26},
                                  stat[k], 20, Fonts::Hud, Theme::TextLight);
            sl->alignment = TextAlign::Left;
            // The bar starts 3 below its label's top because it is 20 high and the label 26, which
            // gives both the centre 151 in the first row.
            Image* bar = CreateBar(e, t, "Bar", Anchor::TopLeft, {96, 141 + k * 30.0f}, {128, 20},
                                   k == 0 ? Theme::Red : Theme::Yellow);
            bar->fillAmount = val[k];
        }
        char label[32];
        // snprintf cuts the text at 31 characters plus the terminator; "Mejorar 900" takes 11.
        std::snprintf(label, sizeof label, "Mejorar %d", w.cost);
        Button* buy = CreateButton(e, t, "Buy", Anchor::Bottom, {0, -14}, {200, 54}, label,
                                   Theme::Orange, 26);
        // Copies the pointer out of the table entry. weapons is a local array that ends with this
        // function, but the literal that name points to lives as long as the program.
        const char* n = w.name;
        buy->onClick.Add([d, n] {
            // Static, so the text outlives the call. The callbacks of all the cards share this one
            // buffer, and each click overwrites it.
            static char msg[48];
            std::snprintf(msg, sizeof msg, "mejorar %s", n);
            d->Report(msg);
        });
    }
    d->cards = sv;
    RectTransform* dotsRow = CreateRect(e, r, "Dots", Anchor::Right, {-220, 112}, {0, 24});
    auto* dl = dotsRow->gameObject()->AddComponent<LayoutGroup>();
    dl->spacing = 14;
    // Five dots match five stops: six cards of 240, five gaps of 20 and 10 of padding at each end
    // make 1560, less the 520 view leaves 1040, which is four steps of 260. Adding a weapon means
    // changing this count, the dots array and the loop in Update together.
    for (int i = 0; i < 5; ++i) {
        d->dots[i] = CreateImage(e, dotsRow->transform(), "Dot", Anchor::Center, {}, {16, 16},
                                 Theme::Grey, ImageShape::Ellipse);
        d->dots[i]->raycastTarget = false;
    }
    d->pageText = CreateText(e, r, "Page", Anchor::Right, {-40, 112}, {120, 30}, "", 26,
                             Fonts::Digits, Theme::TextLight, 2);
    d->pageText->alignment = TextAlign::Right;

    // The pause popup: modal, pops in and out; stars and two buttons.
    Panel* popup = CreatePopup(e, top->transform(), "PausePopup", {520, 340}, "Pausa");
    // Contents go on the child named "Card" that CreatePopup is expected to make. That name ties
    // the two functions together; renaming it there breaks this lookup.
    Transform* pc = popup->transform()->Find("Card");
    for (int i = 0; i < 3; ++i) {
        // x comes out as -96, 0 and 96, and the middle star is shifted by a further 16 to -36,
        // forming an arch. Two are yellow and the third grey, like a score of two out of three.
        Image* star =
            Icon(e, pc, "Star", Anchor::Center, {(i - 1) * 96.0f, -20 - (i == 1 ? 16.0f : 0.0f)},
                 {84, 84}, i < 2 ? Theme::Yellow : Theme::Grey, ImageShape::Star);
        star->starInnerRatio = 0.5f;
    }
    CreateText(e, pc, "Info", Anchor::Center, {0, 50}, {440, 40}, "¿Seguimos cazando zombis?", 28,
               Fonts::Hud, Theme::TextLight, 2);
    // With centres at -112 and 112 and a width of 190, the two buttons leave a gap of 34 between
    // them.
    Button* resume = CreateButton(e, pc, "Resume", Anchor::Bottom, {-112, -24}, {190, 66}, "Seguir",
                                  Theme::Green, 30);
    Button* quit =
        CreateButton(e, pc, "Quit", Anchor::Bottom, {112, -24}, {190, 66}, "Salir", Theme::Red, 30);
    resume->onClick.Add([popup, d] {
        popup->Hide();
        d->Report("Seguir");
    });
    quit->onClick.Add([popup, d] {
        popup->Hide();
        d->Report("Salir");
    });
    // Opens the popup and nothing more. The driver runs on unscaled time and frame counts, so the
    // HUD keeps moving behind it.
    pause->onClick.Add([popup, d] {
        popup->Show();
        d->Report("Pausa");
    });
    // Closes the popup without a report, so the event line keeps its last text, unlike with the
    // two buttons.
    popup->onPressOutside.Add([popup] { popup->Hide(); });
}

} // namespace

GameObject* BuildWidgetShowcase(Engine& e) {
    Canvas* hud = CreateCanvas(e, "ShowcaseHUD", 0);
    Canvas* menu = CreateCanvas(e, "ShowcaseMenu", 1);
    menu->navigation = true;
    Canvas* top = CreateCanvas(e, "ShowcasePopups", 2);
    // The driver has to exist before the builders run, since they store widgets in it and their
    // callbacks capture it. It lives on the HUD object, while callbacks in the other two canvases
    // hold its pointer too, so it must outlast them.
    auto* d = hud->gameObject()->AddComponent<ShowcaseDriver>();
    BuildHud(e, hud, d);
    BuildMenu(e, menu, top, d);
    // Only the HUD object is returned; the menu and popup canvases are separate objects that the
    // caller does not get a pointer to.
    return hud->gameObject();
}

} // namespace engine::ui
