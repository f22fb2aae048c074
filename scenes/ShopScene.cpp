/*
 * Builds the shop screen and wires its parts to the components that run it. The cards are
 * registered as named templates; each list's ScrollShopFiller holds the name of the card it needs,
 * and the character card's rows hold the name of the pip in the same way. BuildShop sets up
 * services, characters and templates first, then the canvas, and hands the panels, buttons and
 * popups to one MenuLoader, whose methods the tab and back buttons call. Card builders leave
 * titles and pictures blank for the card components to fill.
 */
#include "scenes/ShopScene.h"

#include "engine/ui/Widgets.h"
#include "game/hud/CurrencyBar.h"
#include "game/menus/BotShopper.h"
#include "game/menus/BuyCharacter.h"
#include "game/menus/BuyUpgradeButton.h"
#include "game/menus/CreateCuberino.h"
#include "game/menus/MenuClip.h"
#include "game/menus/MenuLoader.h"
#include "game/menus/Rectangles.h"
#include "game/menus/ScrollShopFiller.h"
#include "game/player/ArmsTemplates.h"
#include "game/services/AdsInShop.h"
#include "game/weapons/WeaponController.h"
#include "scenes/Launch.h"
#include "scenes/MenuLook.h"
#include "scenes/Services.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using game::hud::Icon;
namespace Palette = game::hud::Palette;

namespace {

// Template names double as links: fillers and pip rows refer to these strings, so each must be
// registered under exactly the same constant.
constexpr const char* kWeaponCard = "ShopWeaponCard";
constexpr const char* kCharacterCard = "ShopCharacterCard";
constexpr const char* kPip = "ShopPip";
// The offsets inside both cards are worked out for this size. An attribute bar, for example,
// starts at x 100 and is 180 wide, so it ends at 280 of 300.
constexpr Vector2 kCardSize{300, 440};

// Must be called before other parts are added to the card: the face becomes the first child, and
// later siblings are drawn over it. It also gives the root the RectTransform that its children are
// placed in. The face takes no touches itself.
Image* CardFace(Engine& e, GameObject* root) {
    auto* rt = root->AddComponent<RectTransform>();
    rt->Place(Anchor::TopLeft, {}, kCardSize);
    Image* face =
        CreateImage(e, root->transform(), "Face", Anchor::Stretch, {}, {0, 0}, Palette::NightLight);
    face->cornerRadius = 30;
    face->outlineWidth = 5;
    face->outlineColor = Palette::Ink;
    face->gradientBottom = {0.62f, 0.62f, 0.72f, 1};
    face->shadowOffset = {0, 10};
    face->shadowColor = Palette::Ink.WithAlpha(0.6f);
    face->raycastTarget = false;
    return face;
}

// A bar with the next level's value drawn lighter behind the current one.
void AttributeBar(Engine& e, Transform* card, const char* label, float y, Image** now,
                  Image** next) {
    // The two images are returned through the pointers, which lets a caller pass the addresses of
    // the card's own fields.
    MenuLabel(e, card, std::string(label) + "Label", Anchor::TopLeft, {18, y}, {80, 30}, label, 22,
              Fonts::Hud, Palette::Text, 2)
        ->alignment = TextAlign::Left;
    // The label is 30 high and the bar 22, so the extra 4 centres the bar on its label: (30 - 22)
    // / 2.
    Image* fill = CreateBar(e, card, std::string(label) + "Bar", Anchor::TopLeft, {100, y + 4},
                            {180, 22}, Palette::Acid);
    // CreateBar returns the moving fill; its parent is the track, where the second bar has to sit
    // to line up with the first.
    Transform* track = fill->transform()->parent();
    Image* ahead = CreateImage(e, track, "Next", Anchor::Stretch, {}, {-8, -8},
                               Palette::Yellow.WithAlpha(0.55f));
    ahead->cornerRadius = 7;
    // Filled from one side like the current bar, so the lighter part that sticks out beyond it is
    // the gain from the next level.
    ahead->fillMethod = FillMethod::Horizontal;
    ahead->raycastTarget = false;
    // The current value over the next one.
    fill->transform()->SetParent(nullptr, false);
    fill->transform()->SetParent(track, false);
    *now = fill;
    *next = ahead;
}

// Template for one weapon. It stores pointers to its parts in the BuyUpgradeButton on the root,
// and those parts live in the same object tree as the component that uses them.
GameObject* BuildWeaponCard(Engine& e) {
    GameObject* root = e.CreateObject(kWeaponCard);
    Image* face = CardFace(e, root);
    auto* card = root->AddComponent<game::BuyUpgradeButton>();
    Transform* t = root->transform();
    card->title = MenuLabel(e, t, "Title", Anchor::Top, {0, 14}, {280, 44}, "", 34, Fonts::Title,
                            Palette::Yellow, 4);
    card->img = CreateImage(e, t, "Picture", Anchor::Top, {0, 62}, {150, 120}, Color::white(),
                            ImageShape::Sprite);
    card->img->raycastTarget = false;
    // An empty box groups the two halves of the padlock, so one object can be switched to show or
    // hide it. Body and shackle are 38 and 40 high in a box of 60, so they overlap by 18 and read
    // as one shape.
    GameObject* lock = CreateRect(e, t, "Lock", Anchor::Top, {0, 92}, {60, 60})->gameObject();
    Image* body =
        CreateImage(e, lock->transform(), "Body", Anchor::Bottom, {}, {54, 38}, Palette::Yellow);
    body->outlineWidth = 4;
    body->outlineColor = Palette::Ink;
    // A clear fill with a thick outline leaves just a ring. The corner radius of 17 is half the
    // width of 34, which makes the top fully round.
    Image* shackle =
        CreateImage(e, lock->transform(), "Shackle", Anchor::Top, {}, {34, 40}, Color(0, 0, 0, 0));
    shackle->cornerRadius = 17;
    shackle->outlineWidth = 7;
    shackle->outlineColor = Palette::Ink;
    card->LockGo = lock;
    // Rows are 34 apart. The last bar ends at 298 + 4 + 22 = 324, just above the buy button, whose
    // top is at 440 - 18 - 96 = 326, so a fifth row would need a taller card.
    AttributeBar(e, t, "ATK", 196, &card->AttributeAttack, &card->AttributeAttackNextLvl);
    AttributeBar(e, t, "RNG", 230, &card->AttributeRange, &card->AttributeRangeNextLvl);
    AttributeBar(e, t, "SPD", 264, &card->AttributeSpeed, &card->AttributeSpeedNextLvl);
    AttributeBar(e, t, "AMMO", 298, &card->AttributeAmmo, &card->AttributeAmmoNextLvl);
    // The same colour AttributeBar gives the fill; change the two together, or the card's idea of
    // the normal colour no longer matches the bars.
    card->SliderOriginalColor = Palette::Acid;

    // Created without a caption because the price, the icons and the video offer are separate
    // parts that the card controls.
    Button* buy =
        CreateButton(e, t, "BuyButton", Anchor::Bottom, {0, -18}, {260, 96}, "", Palette::Green);
    auto* buyFace = buy->GetComponent<Image>();
    buyFace->outlineWidth = 5;
    buyFace->gradientBottom = {0.72f, 0.72f, 0.76f, 1};
    buy->onClick.Add<&game::BuyUpgradeButton::OnBuy>(card);
    card->BuyButton = buy;
    // The brain and the diamond occupy the same spot, so showing both at once would draw one over
    // the other. Each is kept as an object so it can be switched by itself.
    card->brainImg = game::hud::IconImage(e, buy->transform(), "Brain", Icon::Brain,
                                          Anchor::BottomLeft, {40, -6}, 44)
                         ->gameObject();
    card->diamondImg = game::hud::IconImage(e, buy->transform(), "Diamond", Icon::Diamond,
                                            Anchor::BottomLeft, {40, -6}, 44)
                           ->gameObject();
    // Starts at x 92, which leaves 8 after the icon: 40 + 44 = 84.
    card->brainCost = MenuLabel(e, buy->transform(), "Cost", Anchor::BottomLeft, {92, -8},
                                {140, 44}, "", 36, Fonts::Digits, Palette::Text, 3);
    card->brainCost->alignment = TextAlign::Left;
    // Spans the whole button and holds both the video icon and its text, so the offer appears or
    // disappears as one object.
    RectTransform* video =
        CreateRect(e, buy->transform(), "txtWatchVideo", Anchor::Stretch, {}, {0, 0});
    game::hud::IconImage(e, video->transform(), "Video", Icon::Video, Anchor::Left, {20, 0}, 54);
    MenuLabel(e, video->transform(), "Text", Anchor::Right, {-14, 0}, {170, 60}, "FREE VIDEO", 28,
              Fonts::Hud, Palette::Text, 3);
    card->txtWatchVideo = video->gameObject();
    // The action over the button's top half; it stays when the button goes at the top level.
    card->ButtonText = MenuLabel(e, t, "ButtonText", Anchor::Bottom, {0, -70}, {260, 40}, "", 30,
                                 Fonts::Title, Palette::Text, 4);
    (void)face;
    return root;
}

// Template for one step of a character's attribute row. Three full-size parts lie on top of each
// other, one for each look, and the Rectangles component holds all three.
GameObject* BuildPip(Engine& e) {
    GameObject* root = e.CreateObject(kPip);
    root->AddComponent<RectTransform>()->Place(Anchor::Left, {}, {30, 22});
    auto* pip = root->AddComponent<game::Rectangles>();
    auto part = [&](const char* name, Color c) {
        Image* img = CreateImage(e, root->transform(), name, Anchor::Stretch, {}, {0, 0}, c);
        img->cornerRadius = 6;
        img->outlineWidth = 3;
        img->outlineColor = Palette::Ink;
        img->raycastTarget = false;
        return img->gameObject();
    };
    pip->Empty = part("Empty", Palette::Night);
    pip->Filled = part("Filled", Palette::Orange);
    pip->Upgrade = part("Upgrade", Palette::Yellow);
    // All three parts are created visible, so the pip is put into one definite state before anyone
    // copies it. The parts have to be assigned by this point.
    pip->SetEmpty();
    return root;
}

// Template for one character, laid out like the weapon card but with rows of pips in place of
// bars. The purchase button sits in the same tree as the BuyCharacter it calls.
GameObject* BuildCharacterCard(Engine& e) {
    GameObject* root = e.CreateObject(kCharacterCard);
    Image* face = CardFace(e, root);
    auto* card = root->AddComponent<game::BuyCharacter>();
    card->face = face;
    // Copied from the face instead of naming the colour again, so a new colour in CardFace reaches
    // the card as well.
    card->faceColor = face->color;
    Transform* t = root->transform();
    card->title = MenuLabel(e, t, "Title", Anchor::Top, {0, 14}, {280, 44}, "", 36, Fonts::Title,
                            Palette::Yellow, 4);
    card->portrait = CreateImage(e, t, "Portrait", Anchor::Top, {0, 62}, {150, 130}, Color::white(),
                                 ImageShape::Sprite);
    card->portrait->raycastTarget = false;
    // Placed off centre so it covers the portrait's lower right corner: the portrait reaches x 75
    // and y 192, while the lock spans 48 to 96 and 150 to 198.
    GameObject* lock = CreateRect(e, t, "Lock", Anchor::Top, {72, 150}, {48, 48})->gameObject();
    Image* body =
        CreateImage(e, lock->transform(), "Body", Anchor::Bottom, {}, {44, 30}, Palette::Yellow);
    body->outlineWidth = 4;
    body->outlineColor = Palette::Ink;
    Image* shackle =
        CreateImage(e, lock->transform(), "Shackle", Anchor::Top, {}, {28, 32}, Color(0, 0, 0, 0));
    shackle->cornerRadius = 14;
    shackle->outlineWidth = 6;
    shackle->outlineColor = Palette::Ink;
    card->LockGo = lock;
    const char* rows[3] = {"ATTACK", "SPEED", "ARMOR"};
    game::CreateCuberino* panels[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Gives 208, 246 and 284. The last row ends at 312, clear of the button's top at 440 - 18
        // - 84 = 338.
        const float y = 208 + 38.0f * static_cast<float>(i);
        MenuLabel(e, t, std::string(rows[i]) + "Label", Anchor::TopLeft, {18, y}, {100, 30},
                  rows[i], 22, Fonts::Hud, Palette::Text, 2)
            ->alignment = TextAlign::Left;
        RectTransform* row =
            CreateRect(e, t, std::string(rows[i]) + "Pips", Anchor::TopLeft, {118, y}, {170, 28});
        auto* group = row->gameObject()->AddComponent<LayoutGroup>();
        // Five pips of 30 with four gaps of 4 take 166 of the row's 170; a sixth would not fit.
        // The row keeps its given width because fitContent is off.
        group->spacing = 4;
        group->fitContent = false;
        panels[i] = row->gameObject()->AddComponent<game::CreateCuberino>();
        // A template name and not an object, so the pip template must be registered before a row
        // makes its pips.
        panels[i]->CuberinoPrefab = kPip;
    }
    // Follows the order of the captions above: the third row, labelled ARMOR, is the card's
    // resistance panel. Reordering the captions means reordering these too.
    card->CubesPanelAttack = panels[0];
    card->CubesPanelSpeed = panels[1];
    card->CubesPanelResistance = panels[2];
    Button* buy = game::hud::LabelButton(e, t, "purchaseButton", Anchor::Bottom, {0, -18},
                                         {240, 84}, "0", Palette::Teal, Icon::Diamond, 36);
    buy->onClick.Add<&game::BuyCharacter::Buy>(card);
    card->purchaseButton = buy->gameObject();
    // LabelButton returns the button, so its caption is looked up by child name. The result is
    // used at once, which makes the name "Label" part of what this card relies on.
    card->price = buy->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    return root;
}

// Builds one tab: a holder with the filler on it and the scrolling list inside. It returns the
// inner scroll view, so a caller that wants to show or hide the tab has to climb to its parent.
ScrollView* CardList(Engine& e, Transform* parent, const char* name, bool characters) {
    RectTransform* holder = CreateRect(e, parent, name, Anchor::Stretch, {}, {0, 0});
    ScrollView* scroll =
        CreateScrollView(e, holder->transform(), "Scroll", Anchor::Stretch, {}, {-40, 0});
    if (auto* group = scroll->content->GetComponent<LayoutGroup>()) {
        group->spacing = 26;
        group->padLeft = group->padRight = 20;
        group->padTop = 12;
    }
    auto* filler = holder->gameObject()->AddComponent<game::ScrollShopFiller>();
    // The filler gets the card's template name and the flag from the same argument, so the kind of
    // card and the kind of goods cannot disagree.
    filler->button = characters ? kCharacterCard : kWeaponCard;
    filler->characters = characters;
    filler->sizeOfButton = {1, 1, 1};
    filler->list = scroll->content->transform();
    // Both tabs start hidden, after the filler has received all its fields; MenuLoader is given
    // the holders to switch between.
    holder->gameObject()->SetActive(false);
    return scroll;
}

} // namespace

// Services and characters come first so that they exist before the parts of the shop that depend
// on them. The remaining order also sets what is drawn over what on the canvas.
void BuildShop(Engine& e) {
    EnsurePersistentServices(e);
    EnsureCharacters(e);
    // Templates outlast the scene, so a second visit to the shop must not register them again. The
    // three are registered together, so testing one name is enough.
    if (!e.HasTemplate(kWeaponCard)) {
        e.RegisterTemplate(kWeaponCard, &BuildWeaponCard);
        e.RegisterTemplate(kCharacterCard, &BuildCharacterCard);
        e.RegisterTemplate(kPip, &BuildPip);
    }
    game::ArmsTemplates::Register(e);
    BuildMenuStage(e, game::BackgroundTypes::Skeleton);
    game::WeaponController* weapons = game::ArmsTemplates::CreateWeaponController(e);
    // The shop needs the weapon controller object but not a working one in the scene, so it is
    // switched off and handed to MenuLoader below.
    weapons->gameObject()->SetActive(false);

    MenuCanvas ui = BuildMenuCanvas(e, "Shop");
    Transform* safe = ui.safe;
    auto* shop = ui.canvas->gameObject()->AddComponent<game::MenuLoader>();
    // The weapon cards' free upgrade for a rewarded video.
    ui.canvas->gameObject()->AddComponent<game::AdsInShop>();
    shop->GoWeaponController = weapons->gameObject();

    Button* back = BackButton(e, safe);
    back->onClick.Add<&game::MenuLoader::BackToMenu>(shop);
    MenuLabel(e, safe, "Title", Anchor::Top, {0, 26}, {400, 80}, "SHOP", 76, Fonts::Title,
              Palette::Yellow, 6);
    // This button and the heroes one share the same place and size, so they are meant to be seen
    // one at a time, each leading to the other tab.
    Button* toWeapons =
        game::hud::LabelButton(e, safe, "WeaponButton", Anchor::TopLeft, {146, 30}, {250, 84},
                               "WEAPONS", Palette::Orange, Icon::Crosshair, 32);
    toWeapons->onClick.Add<&game::MenuLoader::ShowWeaponPanel>(shop);
    Button* toHeroes =
        game::hud::LabelButton(e, safe, "CharacterButton", Anchor::TopLeft, {146, 30}, {250, 84},
                               "HEROES", Palette::Red, Icon::Heart, 32);
    toHeroes->onClick.Add<&game::MenuLoader::ShowCharacterPanel>(shop);
    shop->WeaponButton = toWeapons->gameObject();
    shop->CharacterButton = toHeroes->gameObject();

    // Two pills of 200 at the ends of a width of 430 leave a gap of 30 between them.
    RectTransform* bank =
        CreateRect(e, safe, "CurrencyBar", Anchor::TopRight, {-30, 38}, {430, 60});
    auto* currency = bank->gameObject()->AddComponent<game::CurrencyBar>();
    currency->txtCoins = game::hud::CounterPill(e, bank->transform(), "Brains", Anchor::Left,
                                                {0, 0}, {200, 56}, Icon::Brain, Palette::Pink);
    currency->txtDiamonds = game::hud::CounterPill(e, bank->transform(), "Diamonds", Anchor::Right,
                                                   {0, 0}, {200, 56}, Icon::Diamond, Palette::Teal);

    RectTransform* scrolls =
        CreateRect(e, safe, "PanelOfScrolls", Anchor::Stretch, {0, 60}, {0, -150});
    shop->PanelOfScrolls = scrolls->gameObject();
    // Climbs from the scroll view to its holder, because the holder is what CardList hid and what
    // carries the filler.
    shop->WeaponSlider = CardList(e, scrolls->transform(), "WeaponSlider", false)
                             ->transform()
                             ->parent()
                             ->gameObject();
    shop->CharacterSlider = CardList(e, scrolls->transform(), "CharacterSlider", true)
                                ->transform()
                                ->parent()
                                ->gameObject();

    // The overlays are children of the canvas and not of the safe area, so they cover the screen
    // to its edges. Created after the safe area's content, they are drawn over it.
    GameObject* loading = game::hud::Dimmer(e, ui.canvas->transform(), "LoadingPanel", 0.55f);
    shop->loadingFont = MenuLabel(e, loading->transform(), "Text", Anchor::Center, {}, {700, 90},
                                  "", 60, Fonts::Title, Palette::Text, 5);
    shop->loadingPanel = loading;

    GameObject* dark = game::hud::Dimmer(e, ui.canvas->transform(), "BlockPanel1", 0.6f);
    shop->darkPanel = dark;
    // An alpha of zero leaves the shop looking unchanged while this panel lies over it.
    GameObject* block = game::hud::Dimmer(e, ui.canvas->transform(), "BlockPanel", 0.0f);
    shop->BlockPanel = block;
    // Makes a hidden full-screen root with a titled card and one wrapped line of text. Popups are
    // created after the dimmers, so they appear above them.
    auto popup = [&](const char* name, const char* title, const char* line) {
        GameObject* root =
            CreateRect(e, ui.canvas->transform(), name, Anchor::Stretch, {}, {0, 0})->gameObject();
        Image* card = game::hud::Card(e, root->transform(), "Card", {560, 320});
        game::hud::Ribbon(e, card->transform(), title, 340, Palette::Red);
        MenuLabel(e, card->transform(), "Line", Anchor::Center, {0, 10}, {480, 80}, line, 30,
                  Fonts::Hud, Palette::Text, 2)
            ->wrap = true;
        root->SetActive(false);
        return root;
    };
    shop->ErrorPopUP = popup("ErrorPopUP", "OOPS", "Something went wrong. Try again.");
    shop->defaultPopup = popup("DefaultPopUp", "SHOP", "Come back soon!");

    GameObject* sounds = e.CreateObject("ShopSounds");
    shop->purchaseSound = game::MenuClip::Attach(sounds, "Purchase");
    shop->music = game::MenuClip::Attach(ui.canvas->gameObject(), "mainTheme", true);

    // --bot-shop: the bot spends the brains here before its run.
    if (Launch().botShop)
        game::BotShopper::Ensure(e);
}

} // namespace scenes
