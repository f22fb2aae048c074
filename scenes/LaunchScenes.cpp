/*
 * Builds the screens shown before the first menu (splash, consent, service loading, intro), a
 * timed loading screen and the settings screen. Each builder reads its timings and links from
 * data/menus.json, lays out a canvas, and puts a controller component on that canvas with pointers
 * to the widgets it drives. The builders return at once and never change scene themselves: the
 * delays and button handlers belong to those controllers. From the service loading screen on, each
 * builder first makes sure the persistent services exist, so those screens can also be opened
 * directly; splash and consent do without them.
 */
#include "scenes/LaunchScenes.h"

#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/hud/LoadingTime.h"
#include "game/menus/FirstLoadingServicesChangeScene.h"
#include "game/menus/GdprController.h"
#include "game/menus/IntroAnimation.h"
#include "game/menus/IntroManager.h"
#include "game/menus/LaunchHolder.h"
#include "game/menus/LoadScene.h"
#include "game/menus/MenuClip.h"
#include "game/menus/MenusData.h"
#include "game/menus/RevokeConsentUIController.h"
#include "game/menus/SceneController.h"
#include "game/sound/ClipLibrary.h"
#include "game/sound/SoundController.h"
#include "scenes/MenuLook.h"
#include "scenes/Services.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using game::hud::Icon;
namespace Palette = game::hud::Palette;

namespace {

// Reads the file anew on each call and returns the result by value, so each builder works on its
// own copy and keeps nothing between scenes.
game::MenusData Data(Engine& e) {
    return game::MenusData::Load(e.AssetPath("data/menus.json"));
}

// A plain night-sky screen (no street) for the short stops of the chain, on a canvas of its own
// under the menu canvas; returns its camera.
Camera* NightScreen(Engine& e, bool withMoon = true) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::FromRGB(0x0b0a22);
    camera->extendBeyondCanvas = true;
    Canvas* back = CreateCanvas(e, "NightSky", 0);
    back->fit = CanvasFit::Screen;
    Transform* canvas = back->transform();
    Image* sky = CreateImage(e, canvas, "Sky", Anchor::Stretch, {}, {0, 0},
                             Color::FromRGB(0x2a2060), ImageShape::Rectangle);
    sky->gradientBottom = {0.25f, 0.2f, 0.4f, 1};
    // The sky stretches over the whole canvas, so it is taken out of pointer hits; otherwise it
    // could catch clicks meant for other widgets.
    sky->raycastTarget = false;
    Image* moon = CreateImage(e, canvas, "Moon", Anchor::TopRight, {-150, 70}, {190, 190},
                              Color::FromRGB(0xf7f0d2), ImageShape::Ellipse);
    moon->shadowOffset = {0, 0};
    moon->raycastTarget = false;
    // The moon is created either way and just switched off, so the object tree is the same with
    // and without it.
    moon->gameObject()->SetActive(withMoon);
    return camera;
}

// Turns an image round and round (the loading screens' skull).
class Spinner : public Component {
public:
    // One full turn takes 360 / 240 = 1.5 seconds.
    float degreesPerSecond = -240;
    void Update() override {
        // Uses unscaled time, so the skull keeps turning even when the game's time scale is zero.
        // The step follows the frame time: at 60 frames a second it is 4 degrees a frame.
        transform()->SetLocalRotation(transform()->localRotation() +
                                      degreesPerSecond * engine().time().unscaledDeltaTime);
    }
};

void LoadingBadge(Engine& e, Transform* parent, std::string_view text) {
    Image* skull = game::hud::IconImage(e, parent, "Spinner", Icon::Skull, Anchor::BottomRight,
                                        {-60, -50}, 96);
    // It turns about its middle, so it stays where it stands.
    auto* spot = skull->GetComponent<RectTransform>();
    // Moving the pivot from the corner to the middle would shift the icon, so the position is
    // worked out again. Half of its size of 96 is 48, which gives -60 - 48 = -108 and -50 - 48 =
    // -98. A change to the size or the offset above must be carried into these two numbers.
    spot->pivot = {0.5f, 0.5f};
    spot->SetAnchoredPosition({-108, -98});
    skull->gameObject()->AddComponent<Spinner>();
    // The skull's left edge is at -60 - 96 = -156, so a right edge at -176 leaves a gap of 20.
    // Right alignment keeps that gap whatever the length of the text.
    MenuLabel(e, parent, "Loading", Anchor::BottomRight, {-176, -66}, {420, 70}, text, 56,
              Fonts::Title, Palette::Text, 5)
        ->alignment = TextAlign::Right;
}

} // namespace

void BuildSplash(Engine& e) {
    const game::MenusData data = Data(e);
    MenuCanvas ui = BuildMenuCanvas(e, "Splash");
    NightScreen(e);
    Logo(e, ui.safe, Anchor::Center, {0, -20}, 1.0f);
    auto* loader = ui.canvas->gameObject()->AddComponent<game::LoadScene>();
    // The next scene is found by this plain string, so the compiler won't notice if the scene is
    // renamed.
    loader->nextSceneToLoad = "Consent";
    loader->timeToShowSplash = data.splashSeconds;
    // The sounds render in the background from the first scene on.
    game::ClipLibrary::For(e);
}

void BuildConsent(Engine& e) {
    const game::MenusData data = Data(e);
    MenuCanvas ui = BuildMenuCanvas(e, "Consent");
    // No moon: the card and the logo fill the screen.
    Camera* camera = NightScreen(e, false);
    Logo(e, ui.safe, Anchor::Top, {0, 16}, 0.6f);

    // This group holds the card and its contents, but not the logo or the sky, so the controller
    // can show or hide the consent card as one object.
    GameObject* popup = CreateRect(e, ui.safe, "popup", Anchor::Stretch, {}, {0, 0})->gameObject();
    Image* card = game::hud::Card(e, popup->transform(), "Card", {820, 410});
    // Place sets the size as well as the position, so the 820 by 410 given to Card has to be
    // repeated here. The negative y lifts the card 36 above the bottom edge.
    card->GetComponent<RectTransform>()->Place(Anchor::Bottom, {0, -36}, {820, 410});
    game::hud::Ribbon(e, card->transform(), "YOUR PRIVACY", 420, Palette::Teal);
    Text* body =
        MenuLabel(e, card->transform(), "Body", Anchor::Top, {0, 78}, {720, 180},
                  "Grave Mire uses data about your device and your play to show adverts and to "
                  "make the game better. Read what is kept and why in the privacy policy. You "
                  "can take your consent back at any time in the settings.",
                  30, Fonts::Hud, Palette::Text, 2);
    // The body is one long string without line breaks, so it needs wrapping to stay within its
    // width of 720, which leaves 50 on each side of the card.
    body->wrap = true;

    // Made before the buttons because their click handlers bind to this pointer.
    auto* gdpr = ui.canvas->gameObject()->AddComponent<game::GdprController>();
    gdpr->popup = popup;
    gdpr->cam = camera;
    gdpr->privacyPolicyUrl = data.privacyPolicyUrl;
    // The two buttons stand 190 to either side of the middle and are 340 wide, so 190 - 170 = 20
    // on each side leaves a gap of 40 between them.
    Button* privacy = game::hud::LabelButton(e, card->transform(), "btnPrivacyPolicy",
                                             Anchor::Bottom, {-190, -36}, {340, 90},
                                             "PRIVACY POLICY", Palette::Purple, Icon::Count, 32);
    privacy->onClick.Add<&game::GdprController::btnPrivacyPolicy_click>(gdpr);
    Button* accept =
        game::hud::LabelButton(e, card->transform(), "btnAccept", Anchor::Bottom, {190, -36},
                               {340, 90}, "ACCEPT", Palette::Green, Icon::Play, 40);
    accept->onClick.Add<&game::GdprController::btnAccept_click>(gdpr);
    ui.canvas->firstSelected = accept;
}

void BuildFirstLoadingServices(Engine& e) {
    const game::MenusData data = Data(e);
    EnsurePersistentServices(e);
    EnsureCharacters(e);
    GameObject* holder = e.CreateObject("LaunchHolder");
    // The holder is an object of its own, apart from the canvas, so it can outlive this scene
    // while the canvas goes with it.
    holder->DontDestroyOnLoad();
    holder->AddComponent<game::LaunchHolder>();

    MenuCanvas ui = BuildMenuCanvas(e, "FirstLoadingServices");
    NightScreen(e);
    Logo(e, ui.safe, Anchor::Center, {0, -20}, 1.0f);
    LoadingBadge(e, ui.safe, "LOADING");
    auto* next = ui.canvas->gameObject()->AddComponent<game::FirstLoadingServicesChangeScene>();
    next->autoDelay = data.servicesSeconds;
}

void BuildIntro(Engine& e) {
    const game::MenusData data = Data(e);
    EnsurePersistentServices(e);
    BuildMenuStage(e, game::BackgroundTypes::Normal, true, -5.2f);

    MenuCanvas ui = BuildMenuCanvas(e, "Intro");
    GameObject* intro =
        CreateRect(e, ui.safe, "IntroGO", Anchor::Stretch, {}, {0, 0})->gameObject();
    // Switched off before its children are added, so the logo, tagline and button stay hidden
    // while the scene is built. Nothing in this function turns it on again; the manager gets it as
    // introGO.
    intro->SetActive(false);
    GameObject* logo = Logo(e, intro->transform(), Anchor::Top, {0, 40}, 1.0f);
    Text* tagline = MenuLabel(e, intro->transform(), "Tagline", Anchor::Top, {0, 286}, {900, 50},
                              "THE DEAD WALK TONIGHT", 40, Fonts::Hud, Palette::Text, 3);

    Button* start =
        game::hud::LabelButton(e, intro->transform(), "btnStart", Anchor::Bottom, {0, -60},
                               {380, 110}, "TAP TO PLAY", Palette::Green, Icon::Play, 44);
    auto* startPop = start->gameObject()->AddComponent<Panel>();
    startPop->animateOnEnable = true;
    ui.canvas->firstSelected = start;

    // Parented to the canvas and not to the safe area, so the dimming can reach the edges of the
    // screen.
    GameObject* adPanel = game::hud::Dimmer(e, ui.canvas->transform(), "goPanelAds", 0.7f);
    LoadingBadge(e, adPanel->transform(), "ONE MOMENT");

    // Sits on the canvas, which stays active, and not on the intro group, which is off at this
    // point.
    auto* manager = ui.canvas->gameObject()->AddComponent<game::IntroManager>();
    manager->introGO = intro;
    manager->goPanelAds = adPanel;
    manager->introTheme = game::MenuClip::Attach(ui.canvas->gameObject(), "mainTheme", true);
    start->onClick.Add<&game::IntroManager::LoadNextLevel>(manager);

    // Lives on the intro group itself, so it is inactive for as long as the group is.
    auto* anim = intro->AddComponent<game::IntroAnimation>();
    anim->logo = logo;
    anim->tagline = tagline->gameObject();
    anim->startButton = start->gameObject();
    anim->manager = manager;
    anim->length = data.introSeconds;
}

void BuildLoading(Engine& e) {
    const game::MenusData data = Data(e);
    EnsurePersistentServices(e);
    MenuCanvas ui = BuildMenuCanvas(e, "Loading");
    NightScreen(e);
    Logo(e, ui.safe, Anchor::Center, {0, -40}, 0.8f);
    LoadingBadge(e, ui.safe, "LOADING");
    auto* timer = ui.canvas->gameObject()->AddComponent<game::LoadingTime>();
    timer->timeToWait = data.loadingSeconds;
}

void BuildSettings(Engine& e) {
    const game::MenusData data = Data(e);
    EnsurePersistentServices(e);
    BuildMenuStage(e, game::BackgroundTypes::Vampire);

    GameObject* soundGo = e.CreateObject("SoundController");
    soundGo->AddComponent<game::SoundController>();

    MenuCanvas ui = BuildMenuCanvas(e, "Settings");
    Image* card = game::hud::Card(e, ui.safe, "Card", {760, 520});
    card->GetComponent<RectTransform>()->SetAnchoredPosition({0, 20});
    game::hud::Ribbon(e, card->transform(), "SETTINGS", 420, Palette::Purple);

    // Made early because the sliders and buttons below bind to it. Its fields are filled in bit by
    // bit down to the last line of this function, so it can't count on them at the moment it is
    // added.
    auto* ctl = ui.canvas->gameObject()->AddComponent<game::SceneController>();
    ctl->soundController = soundGo;
    ctl->Delay = data.settingsSampleDelay;
    ctl->delayForBackButton = data.settingsBackKeyDelay;
    ctl->privacyPolicyUrl = data.privacyPolicyUrl;
    ctl->sound = game::ClipLibrary::For(e).TryGet("UIClick");
    // TryGet can come back empty, as the sounds render in the background. With a window the field
    // then stays empty and building goes on; a headless run falls back on Get.
    if (!ctl->sound && e.headless())
        ctl->sound = game::ClipLibrary::For(e).Get("UIClick");

    // One line of the settings table; y is the distance from the top of the card down to the row.
    struct Row {
        const char* name;
        const char* label;
        Icon icon;
        float y;
        Color color;
    };
    // The order matters: the first row's slider becomes M and the second's becomes S below. Rows
    // are 80 high and 100 apart, which leaves 20 between them.
    const Row rows[2] = {{"Music", "MUSIC", Icon::Note, 110, Palette::Teal},
                         {"Effects", "EFFECTS", Icon::Speaker, 210, Palette::Orange}};
    Slider* sliders[2] = {};
    for (int i = 0; i < 2; ++i) {
        RectTransform* row =
            CreateRect(e, card->transform(), rows[i].name, Anchor::Top, {0, rows[i].y}, {640, 80});
        game::hud::IconImage(e, row->transform(), "Icon", rows[i].icon, Anchor::Left, {0, 0}, 70);
        // The label runs from 84 to 254, and the slider, 360 wide at the right of a 640 row,
        // starts at 280. A longer label has just 26 to spare.
        MenuLabel(e, row->transform(), "Label", Anchor::Left, {84, 0}, {170, 60}, rows[i].label, 36,
                  Fonts::Hud, Palette::Text, 3)
            ->alignment = TextAlign::Left;
        sliders[i] = CreateSlider(e, row->transform(), "Slider", Anchor::Right, {0, 0}, {360, 44},
                                  rows[i].color);
    }
    ctl->M = sliders[0];
    ctl->S = sliders[1];
    // The handlers take no value, so the float is dropped here. The pointer is captured by copy
    // because the local variable is gone by the time a slider moves. M and S must be set before
    // these two lines, which read them.
    ctl->M->onValueChanged.Add([ctl](float) { ctl->OnValueChangeMusic(); });
    ctl->S->onValueChanged.Add([ctl](float) { ctl->OnValueChangeSound(); });
    ui.canvas->firstSelected = ctl->M;

    // The revoke button opens the consent popup below, which asks before it quits.
    Button* privacy =
        game::hud::LabelButton(e, card->transform(), "btnPrivacy", Anchor::Bottom, {0, -128},
                               {440, 78}, "PRIVACY POLICY", Palette::Teal, Icon::Count, 32);
    privacy->onClick.Add<&game::SceneController::GoToPrivacyPolicy>(ctl);
    // The trailing underscore keeps this name apart from data, the settings loaded above. The
    // button's top is at 36 + 78 = 114 from the card's bottom, 14 below the privacy button. That
    // one reaches 206, or 314 from the top of the 520 card, and the effects row ends at 290, so a
    // third row would not fit.
    Button* data_ =
        game::hud::LabelButton(e, card->transform(), "btnGdpr", Anchor::Bottom, {0, -36}, {440, 78},
                               "REVOKE CONSENT", Palette::Red, Icon::Count, 32);
    data_->onClick.Add<&game::SceneController::btnOpenGDPRPopup_click>(ctl);
    // Outside the EU there is no consent to take back: the privacy button takes this one's place.
    auto* consent = ui.canvas->gameObject()->AddComponent<game::RevokeConsentUIController>();
    // Both buttons are 440 by 78, so either fits in the other's place.
    consent->BtnRevokeConsent = data_;
    consent->BtnPrivacyPolicy = privacy;

    Button* back = BackButton(e, ui.safe);
    back->onClick.Add<&game::SceneController::BackToMenu>(ctl);

    // The consent popup: what is kept, and the way to take consent back (which quits).
    GameObject* gdpr = game::hud::Dimmer(e, ui.canvas->transform(), "GdpPopup", 0.7f);
    // Wider and taller than the settings card, which it covers.
    Image* gcard = game::hud::Card(e, gdpr->transform(), "Card", {800, 540});
    // Same offset as the settings card, so the two share a centre and this one reaches 20 further
    // at each side and 10 further at top and bottom. Moving one means moving the other.
    gcard->GetComponent<RectTransform>()->SetAnchoredPosition({0, 20});
    game::hud::Ribbon(e, gcard->transform(), "YOUR DATA", 440, Palette::Orange);
    Text* body = MenuLabel(e, gcard->transform(), "Body", Anchor::Top, {0, 130}, {680, 220},
                           "We use your data to show adverts and to improve the game. You may "
                           "take your consent back at any time: the game then closes.",
                           34, Fonts::Hud, Palette::Text, 2);
    body->wrap = true;
    Button* revoke =
        game::hud::LabelButton(e, gcard->transform(), "btnRevoke", Anchor::Bottom, {-150, -36},
                               {270, 84}, "REVOKE", Palette::Red, Icon::Count, 32);
    revoke->onClick.Add<&game::SceneController::btnRevokeConsent_click>(ctl);
    Button* close =
        game::hud::LabelButton(e, gcard->transform(), "btnClose", Anchor::Bottom, {150, -36},
                               {270, 84}, "CLOSE", Palette::Green, Icon::Count, 32);
    close->onClick.Add<&game::SceneController::btnCloseGDPRPopup_click>(ctl);
    // Set after the handlers are bound, which works because they run on later clicks and not while
    // the scene is built.
    ctl->GdpPopup = gdpr;

    ctl->musicVolume = game::MenuClip::Attach(ui.canvas->gameObject(), "mainTheme", true);
}

} // namespace scenes
