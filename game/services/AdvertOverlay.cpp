#include "game/services/AdvertOverlay.h"

#include "engine/Input.h"
#include "engine/ui/Widgets.h"
#include "game/services/AdsSettings.h"

#include <cmath>

namespace game {

namespace ui = engine::ui;
using engine::Color;
using engine::Vector2;

namespace {

// Ten above the banner's order, so an advert ranks over the strip when both are up.
constexpr int AdvertOrder = 950;
constexpr int BannerOrder = 940;
// A watched video holds its "reward earned" card this long before it closes.
constexpr float RewardCardSeconds = 0.8f;

// Marks the banner's canvas; forgets it when the canvas goes (a scene's end, the engine's).
class BannerStrip : public engine::Component {
public:
    static inline BannerStrip* live = nullptr;
    void Awake() override { live = this; }
    // The test keeps an older strip's destruction from clearing the pointer to a newer one.
    void OnDestroy() override {
        if (live == this)
            live = nullptr;
    }
};

// The advert's picture: a night street under the moon, a grave and the game's name.
void Poster(engine::Engine& e, engine::Transform* root) {
    ui::Image* sky = ui::CreateImage(e, root, "AdSky", ui::Anchor::Stretch, {}, {0, 0},
                                     Color::FromRGB(0x1b1440), ui::ImageShape::Rectangle);
    sky->gradientBottom = {0.45f, 0.3f, 0.55f, 1};
    ui::Image* moon = ui::CreateImage(e, root, "AdMoon", ui::Anchor::TopLeft, {110, 60}, {190, 190},
                                      Color::FromRGB(0xf4eccb), ui::ImageShape::Ellipse);
    moon->gradientBottom = {0.9f, 0.85f, 0.7f, 1};
    ui::Image* hill = ui::CreateImage(e, root, "AdHill", ui::Anchor::Bottom, {0, 120}, {1700, 420},
                                      Color::FromRGB(0x120c26), ui::ImageShape::Ellipse);
    (void)hill;
    for (int i = 0; i < 4; ++i) {
        // Four graves 320 apart, centred on the screen: x is -480, -160, 160 and 480, with heights
        // 120, 150, 120 and 150.
        const float x = -480.0f + 320.0f * static_cast<float>(i);
        const float h = i % 2 ? 150.0f : 120.0f;
        ui::Image* grave = ui::CreateImage(e, root, "AdGrave", ui::Anchor::Bottom, {x, -170},
                                           {110, h}, Color::FromRGB(0x6b6690));
        grave->cornerRadius = 50;
        grave->outlineWidth = 6;
        grave->outlineColor = ui::Theme::Ink;
        grave->gradientBottom = {0.6f, 0.6f, 0.7f, 1};
        ui::CreateText(e, grave->transform(), "RIP", ui::Anchor::Center, {0, -8}, {100, 40}, "RIP",
                       28, ui::Fonts::Title, ui::Theme::Ink);
        // A hand reaching out of the mire beside every other grave.
        if (i % 2 == 0) {
            // Placed 105 to the right of its grave, so the hands for i = 0 and i = 2 stand at x =
            // -375 and 265.
            ui::Image* hand = ui::CreateImage(e, root, "AdHand", ui::Anchor::Bottom,
                                              {x + 105, -165}, {34, 80}, ui::Theme::Green);
            hand->cornerRadius = 17;
            hand->outlineWidth = 5;
            hand->outlineColor = ui::Theme::Ink;
        }
    }
    ui::Text* name = ui::CreateText(e, root, "AdTitle", ui::Anchor::Top, {0, 120}, {1100, 160},
                                    "GRAVE MIRE", 130, ui::Fonts::Title, ui::Theme::Yellow, 8);
    name->shadowOffset = {0, 8};
    // Created empty: Open writes the line that suits the kind of advert. Prepare finds this object
    // by its name, so the two strings must stay the same.
    ui::CreateText(e, root, "AdTagline", ui::Anchor::Top, {0, 270}, {1100, 60}, "", 40,
                   ui::Fonts::Hud, ui::Theme::TextLight, 4);
    ui::Image* badge = ui::CreateImage(e, root, "AdBadge", ui::Anchor::Bottom, {0, -70}, {420, 90},
                                       ui::Theme::Green);
    badge->cornerRadius = 45;
    badge->outlineWidth = 6;
    badge->outlineColor = ui::Theme::Ink;
    badge->gradientBottom = {0.7f, 0.85f, 0.7f, 1};
    ui::CreateText(e, badge->transform(), "AdCall", ui::Anchor::Stretch, {}, {0, 0}, "PLAY TONIGHT",
                   44, ui::Fonts::Title, ui::Theme::TextLight, 4);
    ui::Text* tag = ui::CreateText(e, root, "AdTag", ui::Anchor::TopLeft, {24, 18}, {160, 34},
                                   "ADVERT", 24, ui::Fonts::Hud, ui::Theme::Grey, 2);
    tag->alignment = ui::TextAlign::Left;
}

} // namespace

// An overlay that was built but is hidden between adverts gives null here.
AdvertOverlay* AdvertOverlay::Current() {
    return built && built->showing_ ? built : nullptr;
}

// Returns the existing overlay or builds it, hidden. Its content does not depend on the kind of
// advert; Open switches the parts that do.
AdvertOverlay* AdvertOverlay::Prepare(engine::Engine& e) {
    if (built)
        return built;
    ui::Canvas* canvas = ui::CreateCanvas(e, "AdvertOverlay", AdvertOrder);
    canvas->fit = ui::CanvasFit::Screen;
    canvas->navigation = true;
    engine::GameObject* go = canvas->gameObject();
    // The overlay must outlive scene changes, since built goes on pointing at it and an advert may
    // be up while a scene loads.
    go->DontDestroyOnLoad();
    // Catches every pointer: nothing under the advert is touched while it shows.
    go->AddComponent<ui::Panel>()->blocksInput = true;
    auto* self = go->AddComponent<AdvertOverlay>();
    built = self;
    Poster(e, canvas->transform());
    if (engine::Transform* t = canvas->transform()->Find("AdTagline"))
        self->tagline = t->gameObject()->GetComponent<ui::Text>();

    self->closeButton =
        ui::CreateButton(e, canvas->transform(), "btnCloseAdvert", ui::Anchor::TopRight, {-24, 18},
                         {84, 84}, "X", ui::Theme::Red, 40);
    // Capturing self is enough here: the button is a child of the overlay's own canvas and goes
    // with it.
    self->closeButton->onClick.Add([self] { self->End(ShowResult::Finished); });
    ui::Image* pill = ui::CreateImage(e, canvas->transform(), "AdCountdownPill",
                                      ui::Anchor::TopRight, {-24, 18}, {300, 64}, ui::Theme::Night);
    pill->cornerRadius = 32;
    pill->outlineWidth = 5;
    pill->outlineColor = ui::Theme::Ink;
    // The pill's object is kept, not just its text, so that one SetActive hides both.
    self->countdownPill = pill->gameObject();
    self->countdown = ui::CreateText(e, pill->transform(), "AdCountdown", ui::Anchor::Stretch, {},
                                     {0, 0}, "", 34, ui::Fonts::Hud, ui::Theme::Yellow, 3);
    self->skipButton =
        ui::CreateButton(e, canvas->transform(), "btnSkipAdvert", ui::Anchor::BottomRight,
                         {-30, -30}, {220, 76}, "SKIP", ui::Theme::Grey, 34);
    self->skipButton->onClick.Add([self] { self->End(ShowResult::Skipped); });
    go->SetActive(false);
    return self;
}

AdvertOverlay* AdvertOverlay::Open(engine::Engine& e, Kind kind, const DesktopAdSettings& s,
                                   Done done) {
    AdvertOverlay* self = Prepare(e);
    // An advert still up is ended as skipped first, so its caller gets an answer before done_ is
    // overwritten below.
    if (self->showing_)
        self->End(ShowResult::Skipped);
    self->kind = kind;
    self->done_ = std::move(done);
    self->showing_ = true;
    self->elapsed = 0;
    // -1 means the reward card is not up yet; from 0 upwards this is the value of elapsed at which
    // it appeared.
    self->rewardShownAt_ = -1;
    const bool rewarded = kind == Kind::Rewarded;
    self->length = rewarded ? s.rewardedSeconds : s.interstitialSeconds;
    self->closeAfter = rewarded ? 0 : s.closeAfterSeconds;
    if (self->tagline)
        self->tagline->SetText(rewarded ? "Six monsters. Twelve guns. One very long night."
                                        : "The horde never sleeps. Neither will you.");
    // An interstitial with closeAfterSeconds at 0 can be closed from the start; with the default
    // of 1 the button stays hidden until Update reveals it. A rewarded video uses the skip button
    // instead.
    self->closeButton->gameObject()->SetActive(!rewarded && self->closeAfter <= 0);
    self->countdownPill->SetActive(rewarded);
    self->skipButton->gameObject()->SetActive(rewarded);
    // Written here as well as in Update, so the first frame does not show the previous advert's
    // text. A length of 4.5 starts as "Reward in 5".
    if (rewarded)
        self->countdown->SetFormat("Reward in %d", static_cast<int>(std::ceil(self->length)));
    auto* canvas = self->GetComponent<ui::Canvas>();
    canvas->firstSelected = rewarded ? self->skipButton : self->closeButton;
    self->gameObject()->SetActive(true);
    return self;
}

// A second call for the same advert does nothing, so pressing a button in the frame in which the
// time runs out still gives one result.
void AdvertOverlay::End(ShowResult result) {
    if (!showing_)
        return;
    showing_ = false;
    gameObject()->SetActive(false);
    // The state is cleared and the callback moved to a local before it runs, because the callback
    // may open the next advert, which sets showing_ and done_ again. Clearing them afterwards
    // would wipe out that new advert.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(result);
}

void AdvertOverlay::Update() {
    if (!showing_)
        return;
    // Unscaled time keeps the advert running while the game's own time is slowed or stopped.
    elapsed += engine().time().unscaledDeltaTime;
    if (kind == Kind::Interstitial) {
        // With the defaults the button appears at 1 second, Escape works from the same moment, and
        // the advert closes by itself at 4 seconds. If length is shorter than closeAfter, the
        // length test still ends it.
        if (!closeButton->gameObject()->activeSelf() && elapsed >= closeAfter)
            closeButton->gameObject()->SetActive(true);
        if (engine().input().GetKeyDown(engine::Key::Escape) && elapsed >= closeAfter)
            End(ShowResult::Finished);
        else if (elapsed >= length)
            End(ShowResult::Finished);
        return;
    }
    // The reward is already earned in this phase, so Escape is not read and the skip button is
    // hidden; a 5 second video ends as finished at about 5.8 seconds.
    if (rewardShownAt_ >= 0) {
        if (elapsed - rewardShownAt_ >= RewardCardSeconds)
            End(ShowResult::Finished);
        return;
    }
    const float left = length - elapsed;
    if (left <= 0) {
        // Taken from elapsed and not from length, so the card gets its full time even when a long
        // frame overshoots the end.
        rewardShownAt_ = elapsed;
        countdown->SetText("REWARD EARNED!");
        skipButton->gameObject()->SetActive(false);
        return;
    }
    // Rounded up, so the count does not reach 0 while time is left: 4.2 seconds shows 5 and 0.3
    // shows 1.
    countdown->SetFormat("Reward in %d", static_cast<int>(std::ceil(left)));
    if (engine().input().GetKeyDown(engine::Key::Escape))
        End(ShowResult::Skipped);
}

void AdvertOverlay::OnDestroy() {
    if (built == this)
        built = nullptr;
    // Only the engine's end takes it down; nothing is left to call back then.
    showing_ = false;
    done_ = nullptr;
}

void AdvertOverlay::ShowBanner(engine::Engine& e) {
    // The strip is built on the first call; later calls find it through live and just switch it on
    // again.
    if (!BannerStrip::live) {
        ui::Canvas* canvas = ui::CreateCanvas(e, "AdvertBanner", BannerOrder);
        canvas->fit = ui::CanvasFit::Screen;
        canvas->gameObject()->DontDestroyOnLoad();
        ui::Image* strip =
            ui::CreateImage(e, canvas->transform(), "BannerStrip", ui::Anchor::Bottom, {0, 0},
                            {728, 64}, Color::FromRGB(0x1b1440));
        strip->cornerRadius = 14;
        strip->outlineWidth = 4;
        strip->outlineColor = ui::Theme::Ink;
        strip->gradientBottom = {0.6f, 0.5f, 0.8f, 1};
        ui::Text* t = ui::CreateText(e, strip->transform(), "BannerText", ui::Anchor::Left, {24, 0},
                                     {480, 50}, "GRAVE MIRE  -  the horde awaits", 30,
                                     ui::Fonts::Title, ui::Theme::Yellow, 3);
        t->alignment = ui::TextAlign::Left;
        ui::Image* play = ui::CreateImage(e, strip->transform(), "BannerPlay", ui::Anchor::Right,
                                          {-14, 0}, {170, 46}, ui::Theme::Green);
        play->cornerRadius = 23;
        play->outlineWidth = 3;
        play->outlineColor = ui::Theme::Ink;
        ui::CreateText(e, play->transform(), "BannerCall", ui::Anchor::Stretch, {}, {0, 0}, "PLAY",
                       28, ui::Fonts::Title, ui::Theme::TextLight, 3);
        // The marker's Awake sets live, which is dereferenced right after this block, so it must
        // be added before the block ends.
        canvas->gameObject()->AddComponent<BannerStrip>();
    }
    BannerStrip::live->gameObject()->SetActive(true);
}

void AdvertOverlay::HideBanner() {
    if (BannerStrip::live)
        BannerStrip::live->gameObject()->SetActive(false);
}

bool AdvertOverlay::BannerShowing() {
    // A strip that exists but was hidden counts as not showing.
    return BannerStrip::live && BannerStrip::live->gameObject()->activeSelf();
}

} // namespace game
