/*
 * Lays out the prize roulette and the daily gift calendar and hands their widgets to the
 * controllers that run them. Both builders first make sure a save record exists, then load the
 * gift data, draw a common backdrop and fill in the controllers' fields and click handlers. After
 * that the controllers do the work: these functions decide positions, starting visibility and
 * which method a button calls. BackToMainMenu adds the keyboard and controller way out, which the
 * roulette blocks during a spin.
 */
#include "scenes/Gifts.h"

#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/hud/HudWidgets.h"
#include "game/menus/DailyGiftController.h"
#include "game/menus/DailyGiftItem.h"
#include "game/menus/DailyGiftUIController.h"
#include "game/menus/GiftsArt.h"
#include "game/menus/GiftsData.h"
#include "game/menus/ItemRoulette.h"
#include "game/menus/RoulleteController.h"
#include "game/save/SaveData.h"
#include "game/sound/ClipLibrary.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using namespace game;
namespace hud = game::hud;
using hud::Icon;
namespace Palette = hud::Palette;

namespace {

// The record lives on a holder that outlives scenes; a screen opened directly (tests, the
// command line) makes it.
void EnsureStore(Engine& e) {
    // An existing record is kept, so opening a second gift screen does not make another holder.
    if (SaveData::Instance())
        return;
    GameObject* services = e.CreateObject("GameServices");
    // Without this the record would go away with the scene, and the next screen would have to make
    // a new one.
    services->DontDestroyOnLoad();
    services->AddComponent<SaveData>();
}

// Back (Escape, the controller's B) leaves for the main menu, as the home button does.
class BackToMainMenu : public Component {
public:
    // Asked before leaving; when it is not set, leaving is allowed.
    Delegate<bool()> allowed;
    void Update() override {
        const Input& in = engine().input();
        // Reacts to the press itself, not to a key being held.
        if (!in.GetKeyDown(Key::Escape) && !in.GetButtonDown(PadButton::B))
            return;
        // A refused press is dropped, not kept for later: the player has to press again once
        // leaving is allowed.
        if (allowed && !allowed())
            return;
        // Where no main menu is registered, the press does nothing.
        if (engine().HasScene("MainMenu"))
            engine().LoadScene("MainMenu");
    }
};

// What Backdrop hands back to a builder: the canvas, its transform as parent for further widgets,
// and the audio source that the controllers play through. The pointers belong to scene objects and
// are good for as long as the scene is.
struct Screen {
    Canvas* canvas;
    Transform* root;
    AudioSource* audio;
};

// Makes the camera, the canvas and the decoration shared by both screens. The widgets a builder
// adds afterwards come later under the same root, in front of the sky.
Screen Backdrop(Engine& e, const char* title, Color ribbon) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::FromRGB(0x120c33);
    camera->extendBeyondCanvas = true;
    auto* audio = cam->AddComponent<AudioSource>();
    // The level is read here, once, while the screen is built. Callers run EnsureStore first so
    // that a record exists by then.
    audio->SetVolume(SaveData::GetSoundLevel());

    Canvas* canvas = CreateCanvas(e, "Canvas", 10);
    canvas->fit = CanvasFit::Screen;
    canvas->navigation = true;
    Transform* root = canvas->transform();
    Image* sky = CreateImage(e, root, "Sky", Anchor::Stretch, {0, 0}, {0, 0},
                             Color::FromRGB(0x3a2470), ImageShape::Rectangle);
    sky->gradientBottom = Color(0.28f, 0.22f, 0.42f);
    // The decoration takes no raycasts, so it cannot catch presses meant for the buttons.
    sky->raycastTarget = false;
    // A few stars and the moon, so the screen belongs to the same night as the street.
    const Vector2 stars[] = {{-520, 250}, {-380, 300}, {-150, 270}, {210, 310},
                             {430, 255},  {560, 300},  {-600, 120}, {610, 140}};
    // The counter gives the stars distinct names, Star0 to Star7.
    int i = 0;
    for (Vector2 p : stars) {
        Image* s = CreateImage(e, root, "Star" + std::to_string(i++), Anchor::Center, p, {14, 14},
                               Palette::Yellow.WithAlpha(0.7f), ImageShape::Star);
        s->raycastTarget = false;
    }
    Image* moon = CreateImage(e, root, "luna", Anchor::TopRight, {-90, 30}, {110, 110},
                              Color::FromRGB(0xfff1c4), ImageShape::Ellipse);
    moon->raycastTarget = false;
    Image* title_ = CreateImage(e, root, "TitleRibbon", Anchor::Top, {0, 26}, {520, 92}, ribbon);
    title_->cornerRadius = 30;
    title_->outlineWidth = 7;
    title_->outlineColor = Palette::Ink;
    title_->raycastTarget = false;
    CreateText(e, title_->transform(), "Title", Anchor::Stretch, {0, -2}, {0, 0}, title, 54,
               Fonts::Title, Palette::Text, 6)
        ->raycastTarget = false;
    return {canvas, root, audio};
}

// Returns the button without a handler: the roulette sends it through its controller, while the
// calendar loads the menu directly.
Button* HomeButton(Engine& e, Transform* root) {
    Button* home = hud::IconButton(e, root, "btnHome", Anchor::TopLeft, {36, 30}, {96, 96},
                                   Palette::Orange, Icon::Home);
    return home;
}

ClipRef Clip(Engine& e, std::string_view name) {
    return ClipLibrary::For(e).Get(name);
}

} // namespace

// Builds the window first, then the controller, since the controller needs the strip, the animator
// and the buttons as its fields.
void BuildRoulette(Engine& e) {
    EnsureStore(e);
    const GiftsData data = GiftsData::Load(e);
    Screen s = Backdrop(e, "LUCKY SPIN", Palette::Purple);

    RectTransform* frame =
        CreateRect(e, s.root, "RouletteFrame", Anchor::Center, {0, 10}, {1180, 300});
    Image* window = CreateImage(e, frame->transform(), "Window", Anchor::Stretch, {0, 0}, {0, 0},
                                Palette::Night);
    window->cornerRadius = 36;
    window->outlineWidth = 8;
    window->outlineColor = Palette::Ink;
    window->raycastTarget = false;
    RectTransform* clip =
        CreateRect(e, window->transform(), "Viewport", Anchor::Stretch, {0, 0}, {-24, -24});
    // The strip's items reach past the window on both sides, so whatever lies outside the viewport
    // has to be cut off.
    clip->clipChildren = true;
    RectTransform* strip =
        CreateRect(e, clip->transform(), "Items", Anchor::Center, {0, 0}, {data.itemSpacing, 240});

    // The pointer: two yellow arrowheads over and under the middle of the window.
    RectTransform* pointer =
        CreateRect(e, frame->transform(), "Pointer", Anchor::Center, {0, 0}, {60, 380});
    // The pointer is 380 high in a frame of 300, so it stands out 40 at either end; arrowheads 56
    // high therefore reach 16 into the window.
    for (int side = 0; side < 2; ++side) {
        Image* tip = CreateImage(e, pointer->transform(), side ? "Bottom" : "Top",
                                 side ? Anchor::Bottom : Anchor::Top, {0, 0}, {64, 56},
                                 Palette::Yellow, ImageShape::Polygon);
        // Points are fractions of the image, with y running downward: the bottom arrowhead has its
        // tip at y 0 and the top one at y 1, so both point at the middle.
        tip->polygon = side ? std::vector<Vector2>{{0, 1}, {1, 1}, {0.5f, 0}}
                            : std::vector<Vector2>{{0, 0}, {1, 0}, {0.5f, 1}};
        tip->outlineWidth = 5;
        tip->outlineColor = Palette::Ink;
        tip->raycastTarget = false;
    }
    auto* frameAnim = frame->gameObject()->AddComponent<Animator>();
    frameAnim->controller = GiftsArt::FrameController();

    Button* claim = hud::LabelButton(e, s.root, "btnClaim", Anchor::Bottom, {-150, -56}, {260, 100},
                                     "CLAIM", Palette::Green, Icon::Count, 40);
    Button* claimX2 = hud::LabelButton(e, s.root, "btnClaimX2", Anchor::Bottom, {150, -56},
                                       {260, 100}, "x2", Palette::Orange, Icon::Video, 46);
    Button* home = HomeButton(e, s.root);
    // Both claim buttons start hidden, so nothing can be claimed until they are activated.
    claim->gameObject()->SetActive(false);
    claimX2->gameObject()->SetActive(false);

    GameObject* ctlObject = e.CreateObject("RoulleteController");
    auto* ctl = ctlObject->AddComponent<RoulleteController>();
    // Fillers and prizes stay separate lists: the first are the items that pass by, the second the
    // ones that can be won.
    ctl->ItemsAvaliable = data.fillers;
    ctl->ItemsToWin = data.prizes;
    ctl->MaxItemsToCompleteRoulette = data.maxItems;
    ctl->TimeInSeconds = data.timeInSeconds;
    ctl->endPosition = data.endPosition;
    // The same spacing also set the strip's width above, so both have to come from the same data.
    ctl->itemSpacing = data.itemSpacing;
    ctl->speedCurve = data.speedCurve;
    ctl->itemsContainer = strip->transform();
    // Lets the controller create items without knowing how they are drawn. The engine is captured
    // by reference and must outlive the controller.
    ctl->makeItem = [&e](Transform* parent, const RoulettePrize& prize) {
        return GiftsArt::RouletteItem(e, parent, prize);
    };
    ctl->animatorRoullete = frameAnim;
    ctl->btnClaim = claim;
    ctl->btnClaimX2 = claimX2;
    ctl->Audio = s.audio;
    ctl->sndRoulette = Clip(e, "UIClick");
    ctl->sndWin = Clip(e, "roundEnd");
    ctl->sndCoins = Clip(e, "Purchase");
    // The handlers are bound to the controller object, so it has to exist before this point and
    // stay alive while the buttons do.
    claim->onClick.Add<&RoulleteController::btnClaim_clicked>(ctl);
    claimX2->onClick.Add<&RoulleteController::btnClaimVideo_clicked>(ctl);
    home->onClick.Add<&RoulleteController::GoToMainMenu>(ctl);
    auto* back = ctlObject->AddComponent<BackToMainMenu>();
    // While the strip spins this returns false, so Back cannot leave in the middle of a spin.
    back->allowed = [ctl] { return !ctl->spinning(); };
}

// Places the calendar and the claim card side by side in one centred block. DailyGiftController
// receives the days and the sound, DailyGiftUIController the card's texts, panels and buttons.
void BuildDailyGift(Engine& e) {
    EnsureStore(e);
    const GiftsData data = GiftsData::Load(e);
    Screen s = Backdrop(e, "DAILY GIFT", Palette::Pink);

    // The calendar: three rows of five days on the left, the claim card on the right.
    // Calendar and card keep together in the middle of a wide screen.
    RectTransform* content = CreateRect(e, s.root, "Content", Anchor::Center, {0, 40}, {1200, 520});
    RectTransform* calendar =
        CreateRect(e, content->transform(), "Calendar", Anchor::Left, {0, 0}, {760, 500});
    GameObject* ctlObject = e.CreateObject("DailyGiftController");
    auto* ctl = ctlObject->AddComponent<DailyGiftController>();
    const Vector2 daySize{140, 150};
    for (int i = 0; i < static_cast<int>(data.days.size()); ++i) {
        // Five days to a row: index 7 is column 2 of row 1, at {304, 166}. Steps of 152 and 166
        // leave gaps of 12 and 16 between days of 140 by 150. Fifteen days take 748 by 482, which
        // fits the calendar's 760 by 500; a fourth row would start at 498 and run out of it.
        const Vector2 at{static_cast<float>(i % 5) * 152.f, static_cast<float>(i / 5) * 166.f};
        // Days are numbered from 1 on screen but stored from 0.
        ctl->items.push_back(GiftsArt::CalendarDay(e, calendar->transform(), i + 1,
                                                   data.days[static_cast<size_t>(i)], at, daySize));
    }
    ctl->Audio = s.audio;
    ctl->sndCoins = Clip(e, "Purchase");

    Image* card = CreateImage(e, content->transform(), "ClaimCard", Anchor::Right, {0, 0},
                              {400, 520}, Palette::Night);
    card->cornerRadius = 34;
    card->outlineWidth = 8;
    card->outlineColor = Palette::Ink;
    card->raycastTarget = false;
    GameObject* uiObject = e.CreateObject("DailyGiftUIController");
    auto* ui = uiObject->AddComponent<DailyGiftUIController>();
    // The texts start empty, and the icon below is just a first picture; the UI controller holds
    // pointers to them so that it can fill them in.
    ui->txtDay = CreateText(e, card->transform(), "txtDay", Anchor::Top, {0, 26}, {360, 56}, "", 46,
                            Fonts::Title, Palette::Yellow, 5);
    ui->imgPrice = hud::IconImage(e, card->transform(), "imgPrice", Icon::Brain, Anchor::Center,
                                  {0, -40}, 170);
    ui->txtRewardAmount = CreateText(e, card->transform(), "txtRewardAmount", Anchor::Center,
                                     {0, 84}, {360, 80}, "", 66, Fonts::Digits, Palette::Pink, 6);
    // Collect for brains and diamonds: once, or double after an advert.
    RectTransform* currency = CreateRect(e, card->transform(), "PanelCurrencyCollect",
                                         Anchor::Bottom, {0, 24}, {380, 100});
    Button* collect = hud::LabelButton(e, currency->transform(), "btnCollect", Anchor::Left, {6, 0},
                                       {176, 92}, "CLAIM", Palette::Green, Icon::Count, 34);
    Button* x2 = hud::LabelButton(e, currency->transform(), "btnCollectX2", Anchor::Right, {-6, 0},
                                  {176, 92}, "x2", Palette::Orange, Icon::Video, 40);
    // Collect for a chest, a character or a weapon.
    RectTransform* item =
        CreateRect(e, card->transform(), "PanelItemCollect", Anchor::Bottom, {0, -36}, {380, 100});
    Button* collectItem =
        hud::LabelButton(e, item->transform(), "btnCollect", Anchor::Center, {0, 0}, {260, 92},
                         "CLAIM", Palette::Green, Icon::Count, 36);
    // Tomorrow's gift now, for an advert.
    RectTransform* next = CreateRect(e, card->transform(), "PanelNextDayCollect", Anchor::Bottom,
                                     {0, 24}, {380, 100});
    Button* collectNext =
        hud::LabelButton(e, next->transform(), "btnCollectNext", Anchor::Center, {0, 0}, {330, 92},
                         "GET NOW", Palette::Orange, Icon::Video, 34);
    // The three panels overlap at the foot of the card, so the controller needs all of them to
    // show one and hide the others.
    ui->PanelCurrencyCollect = currency->gameObject();
    ui->PanelItemCollect = item->gameObject();
    ui->PanelNextDayCollect = next->gameObject();
    // Both plain claim buttons call the same method, so the kind of reward cannot be told from the
    // button pressed.
    collect->onClick.Add<&DailyGiftUIController::btnCollect_clicked>(ui);
    collectItem->onClick.Add<&DailyGiftUIController::btnCollect_clicked>(ui);
    x2->onClick.Add<&DailyGiftUIController::btnCollectX2_clicked>(ui);
    collectNext->onClick.Add<&DailyGiftUIController::btnCollectNext_clicked>(ui);

    Button* home = HomeButton(e, s.root);
    // Takes the same guarded way out as BackToMainMenu.
    home->onClick.Add([&e] {
        if (e.HasScene("MainMenu"))
            e.LoadScene("MainMenu");
    });
    s.canvas->firstSelected = collect;
    // No condition is set here, so Back works at any time on this screen.
    ctlObject->AddComponent<BackToMainMenu>();
}

} // namespace scenes
