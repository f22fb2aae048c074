/*
 * Builds two menu scenes in code: the choice between story and endless, and the main menu with its
 * hero, shop buttons, story map and popups. The helpers at the top make widgets and return
 * pointers to them; the Build functions store those pointers in controller components on the
 * canvas object and connect the clicks to controller methods. After that the controllers drive the
 * scene, and named animator triggers show or hide the play button and the level popup. In the main
 * menu the session's game type is settled first, because it decides where the hero stands, whether
 * the map is made and which widget has the focus at the start.
 */
#include "scenes/MenuScenes.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Widgets.h"
#include "game/battlefield/BackgroundManager.h"
#include "game/battlefield/BackgroundSettings.h"
#include "game/hud/CurrencyBar.h"
#include "game/menus/GiftsArt.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MainMenuUIController.h"
#include "game/menus/MenuAnimator.h"
#include "game/menus/MenuClip.h"
#include "game/menus/MenuGameType.h"
#include "game/menus/MenusData.h"
#include "game/menus/ModeSelectionUIController.h"
#include "game/menus/StoryAreaController.h"
#include "game/menus/StoryData.h"
#include "game/menus/StoryLevelController.h"
#include "game/menus/StoryLevelSelectorController.h"
#include "game/popups/ExperienceBarController.h"
#include "game/popups/StarsIndicatorController.h"
#include "game/save/SessionData.h"
#include "game/services/AdMainMenu.h"
#include "game/services/SocialButtonController.h"
#include "scenes/Launch.h"
#include "scenes/MenuLook.h"
#include "scenes/Services.h"

#include <string>

namespace scenes {

using namespace engine;
using namespace engine::ui;
using game::hud::Icon;
using game::hud::IconButton;
using game::hud::IconImage;
using game::hud::LabelButton;
namespace Palette = game::hud::Palette;

namespace {

// A big choice card of the mode selection: icon, title and a line under it.
Button* ModeCard(Engine& e, Transform* parent, const char* name, Vector2 pos, const char* title,
                 const char* line, Icon icon, Color face) {
    // The button's own caption is left empty because the card has two lines of its own in
    // different sizes. From the top, the icon starts at 26, the title at 160 and the line at 236,
    // and the line ends at 276 of the 300 available. A taller title would run into the line.
    Button* b = CreateButton(e, parent, name, Anchor::Center, pos, {400, 300}, "", face);
    auto* img = b->GetComponent<Image>();
    img->cornerRadius = 40;
    img->outlineWidth = 7;
    img->outlineColor = Palette::Ink;
    img->gradientBottom = {0.62f, 0.62f, 0.7f, 1};
    img->shadowOffset = {0, 14};
    img->shadowColor = Palette::Ink.WithAlpha(0.7f);
    Image* gloss = CreateImage(e, b->transform(), "Gloss", Anchor::Top, {0, 10}, {360, 100},
                               Color(1, 1, 1, 0.16f));
    gloss->cornerRadius = 34;
    // The gloss covers the upper part of the button, so it must let taps through to it.
    gloss->raycastTarget = false;
    IconImage(e, b->transform(), "Icon", icon, Anchor::Top, {0, 26}, 130);
    MenuLabel(e, b->transform(), "Title", Anchor::Top, {0, 160}, {380, 76}, title, 68, Fonts::Title,
              Palette::Text, 5);
    MenuLabel(e, b->transform(), "Line", Anchor::Top, {0, 236}, {360, 40}, line, 28, Fonts::Hud,
              Palette::Text, 2);
    return b;
}

// A modal card over a dimmer; returns the card.
Image* PopupCard(Engine& e, Transform* canvas, const char* name, Vector2 size, const char* title,
                 Color ribbon, GameObject** root) {
    // The dimmer is the parent of the card, so the whole popup is shown or hidden through the
    // object handed back in root. Switching only the returned card would leave the screen dimmed.
    // root is written without a check and must not be null.
    GameObject* dim = game::hud::Dimmer(e, canvas, name, 0.66f);
    Image* card = game::hud::Card(e, dim->transform(), "Card", size);
    game::hud::Ribbon(e, card->transform(), title, size.x * 0.62f, ribbon);
    *root = dim;
    return card;
}

// The lock over a locked level: shackle and body.
GameObject* Padlock(Engine& e, Transform* parent, float s) {
    // Every measure is a fraction of s, so the lock scales as a whole. The two parts are 0.62 s
    // and 0.56 s high, 0.18 s more than the box, and so the foot of the shackle overlaps the body.
    // For s = 48 they are 29.76 and 26.88 high and overlap by 8.64.
    RectTransform* root = CreateRect(e, parent, "Lock", Anchor::Center, {0, 4}, {s, s});
    Image* shackle = CreateImage(e, root->transform(), "Shackle", Anchor::Top, {0, 0},
                                 {s * 0.56f, s * 0.62f}, Color(0, 0, 0, 0), ImageShape::Rounded);
    // The fill is transparent and only the outline shows, which makes the ring. The radius is half
    // of the width of 0.56 s, so the ends are fully round.
    shackle->cornerRadius = s * 0.28f;
    shackle->outlineWidth = s * 0.12f;
    shackle->outlineColor = Palette::Ink;
    // Both parts ignore taps, so the button under the lock still gets them.
    shackle->raycastTarget = false;
    Image* body = CreateImage(e, root->transform(), "Body", Anchor::Bottom, {0, 0},
                              {s * 0.8f, s * 0.56f}, Palette::Yellow, ImageShape::Rounded);
    body->cornerRadius = s * 0.12f;
    body->outlineWidth = s * 0.07f;
    body->outlineColor = Palette::Ink;
    body->gradientBottom = {0.8f, 0.6f, 0.3f, 1};
    body->raycastTarget = false;
    return root->gameObject();
}

// One level button of the map, with its number, lock and stars.
game::StoryLevelController* LevelButton(Engine& e, Transform* page, int index, Vector2 pos) {
    // index counts from zero over the whole story, while the object names count from one: index 0
    // becomes "Level1". pos is measured from the top left corner of the area's page, not of the
    // card.
    Button* b = CreateButton(e, page, "Level" + std::to_string(index + 1), Anchor::TopLeft, pos,
                             {96, 96}, "", Palette::Green);
    auto* img = b->GetComponent<Image>();
    img->shape = ImageShape::Ellipse;
    img->outlineWidth = 6;
    img->outlineColor = Palette::Ink;
    img->gradientBottom = {0.7f, 0.7f, 0.75f, 1};
    img->shadowOffset = {0, 7};
    auto* level = b->gameObject()->AddComponent<game::StoryLevelController>();
    level->imgBackgound = img;
    // The text starts as "1" on every button, whatever its index; the controller holds the label
    // so that the number can be changed later.
    level->txtLevelIndicator = MenuLabel(e, b->transform(), "Number", Anchor::Stretch, {0, -2},
                                         {0, 0}, "1", 50, Fonts::Digits, Palette::Text, 4);
    level->lockIcon = Padlock(e, b->transform(), 48);
    // The row hangs from the bottom edge and is moved down by 34, so the stars sit mostly below
    // the round face and leave the number readable.
    RectTransform* row = CreateRect(e, b->transform(), "Stars", Anchor::Bottom, {0, 34}, {120, 40});
    auto* stars = row->gameObject()->AddComponent<game::StarsIndicatorController>();
    // The images start with the empty star; this sprite is the one the indicator has at hand for
    // an earned star.
    stars->sprStarActive = game::hud::IconSprite(Icon::Star);
    // The stars are set around the middle: s = 0, 1, 2 gives x = -36, 0, 36, with the middle one 6
    // units higher than its neighbours. They go into the list from left to right, so the position
    // in the list matches the star's place on screen.
    for (int s = 0; s < 3; ++s) {
        Image* star = IconImage(e, row->transform(), "Star" + std::to_string(s + 1),
                                Icon::StarEmpty, Anchor::Center,
                                {(static_cast<float>(s) - 1) * 36, s == 1 ? -4.0f : 2.0f}, 38);
        stars->imgStarsEarned.push_back(star);
    }
    level->starsController = stars;
    b->onClick.Add<&game::StoryLevelController::onClick>(level);
    return level;
}

// What the scene needs from the finished map. current is the button of the story's first level,
// meant for the first focus, and stays null if the story has no levels.
struct StoryMap {
    GameObject* root = nullptr;
    game::StoryLevelSelectorController* selector = nullptr;
    Selectable* current = nullptr;
};

// Makes one page per story area inside a scroll view that snaps from page to page, and fills each
// page with its level buttons. The selector sits on the card itself and gets the scroll view, the
// card image and the name ribbon; the area's name and colours are stored on the page, in its
// StoryAreaController.
StoryMap BuildStoryMap(Engine& e, Transform* parent, const game::StoryData& story,
                       const game::BackgroundSettings& backgrounds) {
    StoryMap out;
    Image* card = game::hud::Card(e, parent, "StoryMap", {620, 500});
    RectTransform* cardRt = card->GetComponent<RectTransform>();
    // Card is only told a size, so the place at the right edge is set afterwards.
    cardRt->Place(Anchor::Right, {-24, 36}, {620, 500});
    out.root = card->gameObject();
    Text* areaName = game::hud::Ribbon(e, card->transform(), "Downtown", 420, Palette::Orange);

    // One width serves the view, the snapping step and the pages. They must stay equal, or a snap
    // would stop between two areas.
    const float pageW = 560;
    ScrollView* scroll =
        CreateScrollView(e, card->transform(), "Scroll", Anchor::Top, {0, 70}, {pageW, 400});
    scroll->snapToPages = true;
    // Focus moves between the level buttons; the view follows the focused one.
    scroll->navigable = false;
    scroll->pageWidth = pageW;
    // Any gap or side padding would shift the pages against the snapping step. With both at zero,
    // page n starts at exactly n * 560, so the third page starts at 1120.
    if (auto* group = scroll->content->GetComponent<LayoutGroup>()) {
        group->spacing = 0;
        group->padLeft = group->padRight = 0;
    }

    auto* selector = card->gameObject()->AddComponent<game::StoryLevelSelectorController>();
    selector->Scroll = scroll;
    selector->imgBackground = card;
    selector->txtAreaName = areaName;
    // A winding path across each page.
    const Vector2 path[game::StoryData::MaxLevelsPerArea] = {
        {30, 40},   {150, 150}, {262, 40}, {376, 150}, {440, 270}, {300, 270},
        {160, 270}, {30, 270},  {30, 160}, {262, 160}, {376, 40},  {440, 150}};
    // Runs on across the areas and is not reset, so level names are unique in the whole map. If
    // the first area had 8 levels, the second would begin with "Level9".
    int index = 0;
    for (size_t a = 0; a < story.areas.size(); ++a) {
        const game::StoryArea& area = story.areas[a];
        RectTransform* page =
            CreateRect(e, scroll->content->transform(), "Area" + std::to_string(a + 1),
                       Anchor::TopLeft, {}, {pageW, 400});
        // The page carries its area's name, background and tint.
        auto* areaCtl = page->gameObject()->AddComponent<game::StoryAreaController>();
        areaCtl->areaName = area.name;
        areaCtl->sprLevelBackground = area.background;
        const game::BackgroundStyle& style = backgrounds.Of(area.background);
        // A quarter of the way from the sky's lower colour to white, which keeps the hue but makes
        // it lighter: a channel of 0.2 becomes 0.4.
        areaCtl->backgroundTint = Color::Lerp(style.skyBottom, Color::white(), 0.25f);
        // l starts again at zero on each page and picks the spot on the path, while index numbers
        // the level in the story. An area may have at most MaxLevelsPerArea levels, because l
        // indexes path directly. The spots lie within the page: the furthest, at 440 and 270, ends
        // at 536 by 366 with a 96-unit button.
        for (int l = 0; l < area.levels; ++l) {
            game::StoryLevelController* level =
                LevelButton(e, page->transform(), index, path[static_cast<size_t>(l)]);
            // Only the very first level of the story is taken, not the first of each area.
            if (index == 0)
                out.current = level->GetComponent<Button>();
            ++index;
        }
    }
    // Paging arrows at the card's sides.
    Button* left = IconButton(e, card->transform(), "btnAreaLeft", Anchor::Left, {-34, 40},
                              {76, 76}, Palette::Purple, Icon::ArrowLeft);
    // The page is read at the time of the click, so the arrow also works from a page reached by
    // dragging or by moving the focus. What happens beyond the first or last page is up to
    // ScrollToPage. The captured pointer belongs to the same card as the button.
    left->onClick.Add([scroll] { scroll->ScrollToPage(scroll->page() - 1); });
    Button* right = IconButton(e, card->transform(), "btnAreaRight", Anchor::Right, {34, 40},
                               {76, 76}, Palette::Purple, Icon::ArrowRight);
    right->onClick.Add([scroll] { scroll->ScrollToPage(scroll->page() + 1); });
    out.selector = selector;
    return out;
}

} // namespace

// Needs no hero and no loaded menu data: it makes the services, the street and two cards whose
// clicks go to one controller. The cards are 400 wide and centred at -230 and 230, which leaves a
// gap of 60 between them.
void BuildModeSelection(Engine& e) {
    EnsurePersistentServices(e);
    BuildMenuStage(e, game::BackgroundTypes::Zombie);
    MenuCanvas ui = BuildMenuCanvas(e, "ModeSelection");
    Logo(e, ui.safe, Anchor::Top, {0, 18}, 0.62f);
    MenuLabel(e, ui.safe, "Choose", Anchor::Top, {0, 186}, {800, 56}, "CHOOSE YOUR NIGHT", 44,
              Fonts::Title, Palette::Text, 4);
    auto* ctl = ui.canvas->gameObject()->AddComponent<game::ModeSelectionUIController>();
    Button* story = ModeCard(e, ui.safe, "btnStory", {-230, 110}, "STORY", "level by level",
                             Icon::Star, Palette::Orange);
    story->onClick.Add<&game::ModeSelectionUIController::btnStory_click>(ctl);
    Button* endless = ModeCard(e, ui.safe, "btnEndless", {230, 110}, "ENDLESS",
                               "until the last breath", Icon::Skull, Palette::Red);
    endless->onClick.Add<&game::ModeSelectionUIController::btnEndless_click>(ctl);
    // The canvas has navigation switched on, so keyboard and controller need a starting point;
    // story is the default choice.
    ui.canvas->firstSelected = story;
}

// Works from the outside in: data and services, the game type, the world, the canvas with its
// controllers, then the widgets. The controllers are made before the widgets because almost every
// widget is stored in one of them or calls one when clicked.
void BuildMainMenu(Engine& e) {
    const game::MenusData data = game::MenusData::Load(e.AssetPath("data/menus.json"));
    const game::StoryData story = game::StoryData::Load(e.AssetPath("data/story.json"));
    const game::BackgroundSettings backgrounds =
        game::BackgroundSettings::Load(e.AssetPath("data/backgrounds.json"));
    // Must come before the game type is read, since the session is taken from the result.
    const PersistentServices services = EnsurePersistentServices(e);
    EnsureCharacters(e);
    // Started here from the command line: its --mode is this launch's game type.
    if (services.sessionCreated && Launch().mode == "story")
        services.session->gameType = game::GameTypes::Story;
    // Has to follow the command-line override above, or a launch with mode "story" would get the
    // endless layout. A missing session counts as endless.
    const bool storyMode = services.session && services.session->gameType == game::GameTypes::Story;

    // The featured character stands left of the map in story mode, in the middle otherwise.
    const float characterX = storyMode ? -3.7f : 0.0f;
    // The featured character is asked for here, so stage.character is set and can be passed on to
    // the menu controller.
    const MenuStage stage = BuildMenuStage(e, game::BackgroundTypes::Normal, true, characterX);
    // Turns the hero's world position into canvas units, so that the name, arrows and lock lie
    // over the skeleton: -3.7 becomes -266.4, and 0 stays in the middle. The factor depends on the
    // camera size in BuildMenuStage; changing that alone would pull the widgets away from the
    // character.
    const float charCanvasX = characterX * 72.0f;

    MenuCanvas ui = BuildMenuCanvas(e, "MainMenu");
    Transform* safe = ui.safe;
    GameObject* root = ui.canvas->gameObject();
    auto* menu = root->AddComponent<game::MainMenuController>();
    auto* ctl = root->AddComponent<game::MainMenuUIController>();
    auto* animator = root->AddComponent<game::MenuAnimator>();
    // The main controller reports to the UI controller through this pointer. Both are components
    // of the canvas object.
    menu->MenuUiEvents = ctl;
    menu->skeleton = stage.character;
    menu->mainTheme = game::MenuClip::Attach(root, "mainTheme", true);
    // The click sound sits on an object of its own, apart from the theme on the canvas object.
    GameObject* clickGo = e.CreateObject("ButtonsSound");
    menu->buttonsSound = game::MenuClip::Attach(clickGo, "UIClick");
    // One animator serves both fields, so a trigger finds the same show and hide lists through
    // either of them.
    ctl->animatorCanvas = animator;
    ctl->animatorCanvasWorld = animator;
    ctl->delayForBackButton = data.mainMenuBackKeyDelay;

    // Top left: back to the mode selection, the experience bar.
    Button* back = BackButton(e, safe);
    back->onClick.Add<&game::MainMenuUIController::btnBack_clicked>(ctl);
    // The controller gets the button's object as well as its click, so it can also hide or show
    // the whole button.
    ctl->btnBack = back->gameObject();
    RectTransform* xp = CreateRect(e, safe, "ExperienceBar", Anchor::TopLeft, {142, 30}, {420, 84});
    // Made before the icon, labels and bar so that it lies behind them. It is only decoration and
    // takes no taps.
    Image* xpPill = CreateImage(e, xp->transform(), "Pill", Anchor::Stretch, {22, 0}, {-20, 8},
                                Palette::Night.WithAlpha(0.85f));
    xpPill->cornerRadius = 24;
    xpPill->outlineWidth = 4;
    xpPill->outlineColor = Palette::Ink;
    xpPill->raycastTarget = false;
    auto* bar = xp->gameObject()->AddComponent<game::ExperienceBarController>();
    IconImage(e, xp->transform(), "Star", Icon::Star, Anchor::Left, {-6, 0}, 84);
    bar->Level = MenuLabel(e, xp->transform(), "Level", Anchor::TopLeft, {84, 2}, {200, 40},
                           "Level 1", 32, Fonts::Hud, Palette::Text, 3);
    bar->Level->alignment = TextAlign::Left;
    bar->Experience = MenuLabel(e, xp->transform(), "Experience", Anchor::TopRight, {-18, 2},
                                {160, 40}, "0", 32, Fonts::Digits, Palette::Yellow, 3);
    bar->Experience->alignment = TextAlign::Right;
    bar->ExperienceBar = CreateBar(e, xp->transform(), "Bar", Anchor::BottomLeft, {80, -8},
                                   {320, 26}, Palette::Yellow);
    // The bar starts empty and the labels hold placeholders until the experience controller has
    // real values.
    bar->ExperienceBar->fillAmount = 0;
    menu->ExperienceBar = bar;

    // Top right: brains and diamonds, settings.
    RectTransform* bank =
        CreateRect(e, safe, "CurrencyBar", Anchor::TopRight, {-140, 38}, {430, 60});
    // The two counters are each 200 wide and sit at opposite ends of the 430-wide row, so 30 units
    // stay free between them.
    auto* currency = bank->gameObject()->AddComponent<game::CurrencyBar>();
    currency->txtCoins = game::hud::CounterPill(e, bank->transform(), "Brains", Anchor::Left,
                                                {0, 0}, {200, 56}, Icon::Brain, Palette::Pink);
    currency->txtDiamonds = game::hud::CounterPill(e, bank->transform(), "Diamonds", Anchor::Right,
                                                   {0, 0}, {200, 56}, Icon::Diamond, Palette::Teal);
    Button* settings = IconButton(e, safe, "btnSettings", Anchor::TopRight, {-28, 24}, {96, 96},
                                  Palette::Purple, Icon::Speaker);
    settings->onClick.Add<&game::MainMenuUIController::Settings>(ctl);

    // Left column: the shop's tabs, daily gift, roulette, quit.
    struct Side {
        const char* name;
        const char* caption;
        Icon icon;
        Color face;
        // Used only to tell the entries apart in the loop below; the click is not connected
        // through this pointer.
        void (game::MainMenuUIController::*fn)();
    };
    const Side sides[] = {
        {"btnShopWeapons", "WEAPONS", Icon::Crosshair, Palette::Orange,
         &game::MainMenuUIController::ShopWeapons},
        {"btnShopCharacters", "HEROES", Icon::Heart, Palette::Red,
         &game::MainMenuUIController::ShopCharacter},
    };
    // Top of the next button in the column. Each step is 134, the button's 116 plus a gap of 18,
    // so the shop buttons stand at 150 and 284 and the gifts after them at 418. A new entry in
    // sides moves the gifts down by itself.
    float y = 150;
    for (const Side& s : sides) {
        Button* b = IconButton(e, safe, s.name, Anchor::TopLeft, {34, y}, {116, 116}, s.face,
                               s.icon, false, s.caption);
        // Add takes the method as a template argument, which must be known at compile time, so the
        // pointer from the table can't be passed on and is compared instead. The else branch takes
        // whatever is not ShopWeapons: a third entry would need a branch of its own, or it would
        // open the characters.
        if (s.fn == &game::MainMenuUIController::ShopWeapons)
            b->onClick.Add<&game::MainMenuUIController::ShopWeapons>(ctl);
        else
            b->onClick.Add<&game::MainMenuUIController::ShopCharacter>(ctl);
        y += 134;
    }
    // One slot for the gifts: the daily gift while one can be claimed, else the roulette, each
    // counting down while it waits.
    game::GiftsArt::BuildGiftButtons(e, safe, Anchor::TopLeft, {34, y}, 116);
    Button* quit = LabelButton(e, safe, "btnQuit", Anchor::BottomLeft, {34, -22}, {150, 60}, "QUIT",
                               Palette::Grey, Icon::Count, 28);
    // This only opens the question; the quit itself hangs on the "btnQuitYes" button further down.
    quit->onClick.Add<&game::MainMenuUIController::OpenConfirmExit>(ctl);

    // The featured character: its name, the paging arrows, the lock and the ways to unlock.
    RectTransform* hero =
        CreateRect(e, safe, "Featured", Anchor::Center, {charCanvasX, 0}, {420, 720});
    // Empty until the controller writes the name of the character shown.
    ctl->txtCharacterName = MenuLabel(e, hero->transform(), "Name", Anchor::Top, {0, 150},
                                      {420, 60}, "", 50, Fonts::Title, Palette::Yellow, 5);
    RectTransform* arrows =
        CreateRect(e, hero->transform(), "Arrows", Anchor::Center, {0, 80}, {340, 100});
    Button* prev = IconButton(e, arrows->transform(), "btnPrevCharacter", Anchor::Left, {0, 0},
                              {84, 84}, Palette::Teal, Icon::ArrowLeft);
    prev->onClick.Add<&game::MainMenuUIController::PreviousCharacter>(ctl);
    Button* next = IconButton(e, arrows->transform(), "btnNextCharacter", Anchor::Right, {0, 0},
                              {84, 84}, Palette::Teal, Icon::ArrowRight);
    next->onClick.Add<&game::MainMenuUIController::NextCharacter>(ctl);
    // Both arrows share one parent, so the controller can switch them together through this one
    // object.
    ctl->characterArrows = arrows->gameObject();
    GameObject* lock = Padlock(e, hero->transform(), 90);
    // Padlock places itself to suit a level button, so the larger lock of the hero is moved to its
    // own spot.
    lock->GetComponent<RectTransform>()->SetAnchoredPosition({0, -10});
    ctl->lockBadge = lock;
    Button* buy = LabelButton(e, hero->transform(), "btnBuyCharacter", Anchor::Bottom, {0, -40},
                              {250, 84}, "0", Palette::Teal, Icon::Diamond, 40);
    buy->onClick.Add<&game::MainMenuUIController::btnBuyCharacter_click>(ctl);
    ctl->btnBuyCharacter = buy->gameObject();
    // Relies on LabelButton naming its text child "Label". The result is used without a check, so
    // a renamed child would break the building of the whole menu.
    ctl->txtDiamondsToBuyCharacter =
        buy->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    // Sits above the buy button: that one takes 40 to 124 from the bottom edge, and this one
    // starts at 136. Both can therefore be shown at once.
    Button* video = LabelButton(e, hero->transform(), "btnTryWithVideo", Anchor::Bottom, {0, -136},
                                {250, 74}, "TRY", Palette::Orange, Icon::Video, 34);
    ctl->btnTryWithVideo = video->gameObject();
    auto* adverts = root->AddComponent<game::AdMainMenu>();
    // The advert component starts a run through this callback and so needs no knowledge of the UI
    // controller. Both are components of the canvas object, so the captured pointer lives as long
    // as its user.
    adverts->startRun = [ctl] { ctl->StartGame(); };
    video->onClick.Add([adverts] { adverts->btnTryCharacter_clicked(); });

    // Under the settings: the games service's achievements and leaderboard.
    auto* social = root->AddComponent<game::SocialButtonController>();
    Button* achievements = IconButton(e, safe, "btnAchievements", Anchor::TopRight, {-28, 136},
                                      {96, 96}, Palette::Orange, Icon::Star);
    achievements->onClick.Add([social] { social->showAchievementsButtonPressed(); });
    Button* leaderboard = IconButton(e, safe, "btnLeaderboards", Anchor::TopRight, {-28, 248},
                                     {96, 96}, Palette::Yellow, Icon::Skull);
    leaderboard->onClick.Add([social] { social->showLeaderboardsButtonPressed(); });

    // Endless: the big play button, shown by "PlayEndless".
    GameObject* endless =
        CreateRect(e, safe, "EndlessGroup", Anchor::BottomRight, {-30, -30}, {360, 140})
            ->gameObject();
    Button* play = LabelButton(e, endless->transform(), "btnPlay", Anchor::Center, {}, {340, 124},
                               "PLAY", Palette::Green, Icon::Play, 64);
    play->onClick.Add<&game::MainMenuUIController::StartGame>(ctl);
    ctl->btnPlay = play->gameObject();
    // The group starts hidden and the animator shows it, while the controller holds the button
    // inside. The button is visible only when both are active, so the two can be switched
    // independently.
    endless->SetActive(false);
    animator->On("PlayEndless").show.push_back(endless);

    // Story: the map, and the popup of the level tapped ("PlayStory" / "CloseStory").
    GameObject* levelRoot = nullptr;
    // The popups hang on the canvas and not on its safe child, so that the dimmer also covers the
    // screen's edges outside the safe area.
    Image* levelCard = PopupCard(e, ui.canvas->transform(), "LevelPopup", {560, 420}, "LEVEL 1",
                                 Palette::Orange, &levelRoot);
    // The title is reached by name through the ribbon that PopupCard made, so the controller can
    // put in the chosen level. The names "TitleRibbon" and "Title" must match those used by the
    // ribbon, as no step of the chain is checked.
    ctl->txtSelectedLevel = levelCard->transform()
                                ->Find("TitleRibbon")
                                ->Find("Title")
                                ->gameObject()
                                ->GetComponent<Text>();
    MenuLabel(e, levelCard->transform(), "Ready", Anchor::Top, {0, 120}, {480, 100},
              "Clear every wave with the street empty!", 32, Fonts::Hud, Palette::Text, 2)
        ->wrap = true;
    Button* playLevel = LabelButton(e, levelCard->transform(), "btnPlayLevel", Anchor::Bottom,
                                    {90, -40}, {280, 100}, "PLAY", Palette::Green, Icon::Play, 50);
    // The same method as the endless play button, so a run starts by one path in either mode.
    playLevel->onClick.Add<&game::MainMenuUIController::StartGame>(ctl);
    ctl->btnPlayLevel = playLevel;
    Button* closeLevel = IconButton(e, levelCard->transform(), "btnCloseLevel", Anchor::Bottom,
                                    {-150, -44}, {96, 96}, Palette::Purple, Icon::ArrowLeft);
    closeLevel->onClick.Add<&game::MainMenuUIController::ClosePopupPlayInStoryMode>(ctl);
    ctl->levelPopup = levelRoot;
    // The lists take the root and not the card, so the dimmer appears and goes with the popup. The
    // names must match the triggers the controller fires; a misspelt one would leave the popup as
    // it is.
    animator->On("PlayStory").show.push_back(levelRoot);
    animator->On("CloseStory").hide.push_back(levelRoot);

    // The map is made only in story mode; in endless mode LevelController keeps its default, so
    // code using it must allow for that. The map comes after the level popup but hangs on the safe
    // child, which is older than the popup, so it stays beneath it.
    if (storyMode) {
        StoryMap map = BuildStoryMap(e, safe, story, backgrounds);
        // Gives the selector the street behind the menu, so it can reach the world backdrop as
        // well as the card.
        map.selector->worldBackground = stage.background;
        ctl->LevelController = map.selector;
        ui.canvas->firstSelected = map.current;
    } else {
        // The button is still inside the hidden group at this point and can be used once
        // "PlayEndless" has shown it.
        ui.canvas->firstSelected = play;
    }

    // Leaving the game.
    GameObject* exitRoot = nullptr;
    Image* exitCard = PopupCard(e, ui.canvas->transform(), "ConfirmExit", {560, 340}, "LEAVING?",
                                Palette::Red, &exitRoot);
    MenuLabel(e, exitCard->transform(), "Line", Anchor::Top, {0, 116}, {480, 60},
              "The zombies will wait for you.", 32, Fonts::Hud, Palette::Text, 2);
    // The two answers are 220 wide and centred at -130 and 130, which leaves 40 units between
    // them. Only this one quits; the other just closes the panel.
    Button* yes = LabelButton(e, exitCard->transform(), "btnQuitYes", Anchor::Bottom, {-130, -36},
                              {220, 86}, "QUIT", Palette::Red, Icon::Count, 38);
    yes->onClick.Add<&game::MainMenuUIController::ApplicationQuit>(ctl);
    Button* no = LabelButton(e, exitCard->transform(), "btnQuitNo", Anchor::Bottom, {130, -36},
                             {220, 86}, "STAY", Palette::Green, Icon::Count, 38);
    no->onClick.Add<&game::MainMenuUIController::CloseConfirmExit>(ctl);
    ctl->confirmExitPanel = exitRoot;

    // The damaged-save notice.
    GameObject* noticeRoot = nullptr;
    Image* noticeCard = PopupCard(e, ui.canvas->transform(), "SaveNotice", {700, 440}, "YOUR SAVE",
                                  Palette::Purple, &noticeRoot);
    ctl->txtNotice = MenuLabel(e, noticeCard->transform(), "Text", Anchor::Top, {0, 100},
                               {620, 200}, "", 28, Fonts::Hud, Palette::Text, 2);
    // The text is filled in later and may be long, so it wraps inside its box. That box ends at
    // 300 and the button begins at 318 of the card's 440, so a higher box would reach the button.
    ctl->txtNotice->wrap = true;
    Button* ok = LabelButton(e, noticeCard->transform(), "btnNoticeOk", Anchor::Bottom, {0, -36},
                             {240, 86}, "OK", Palette::Green, Icon::Count, 40);
    ok->onClick.Add<&game::MainMenuUIController::CloseNotice>(ctl);
    ctl->noticePopup = noticeRoot;
}

} // namespace scenes
