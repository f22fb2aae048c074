// The HUD's widgets on their own: the experience bar's levels and count-up, its dotted
// numbers, the small life bar, the currency bar, the star row and the control utilities.
#include "engine/ui/Widgets.h"
#include "engine/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/ButtonPressAcumulator.h"
#include "game/hud/CanvasFitToCamera.h"
#include "game/hud/CheckBox.h"
#include "game/hud/CurrencyBar.h"
#include "game/hud/GoUtilities.h"
#include "game/hud/HealthBar.h"
#include "game/hud/HudAnimators.h"
#include "game/hud/HudIcons.h"
#include "game/hud/LoadingTime.h"
#include "game/hud/RunHud.h"
#include "game/popups/ExperienceBarController.h"
#include "game/popups/StarsIndicatorController.h"
#include "game/save/SaveData.h"
#include "game/shared/IRunParts.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

using namespace game;
using namespace engine;
using namespace engine::ui;

namespace {

// A running engine with the modules installed and a 1280 by 720 screen. Later numbers depend on
// that size: the middle of the screen, where the touch test presses, is (640, 360).
struct World {
    gmtest::Harness h;
    World() {
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        h->SetScreenSize({1280, 720});
    }
    Engine& e() { return h.engine(); }
};

// An experience bar built by hand on a canvas. w is declared before bar because members are built
// in order and the constructor body needs a working engine. The bar pointer is of use only while w
// lives. The three public fields are filled here because the controller writes its results into
// them.
struct Bar {
    World w;
    ExperienceBarController* bar;
    Bar() {
        Canvas* c = CreateCanvas(w.e(), "Menu");
        RectTransform* rt = CreateRect(w.e(), c->transform(), "Xp", Anchor::Center, {}, {500, 90});
        bar = rt->gameObject()->AddComponent<ExperienceBarController>();
        bar->Level =
            CreateText(w.e(), rt->transform(), "Level", Anchor::TopLeft, {}, {200, 40}, "", 30);
        bar->Experience =
            CreateText(w.e(), rt->transform(), "Exp", Anchor::TopRight, {}, {200, 40}, "", 30);
        bar->ExperienceBar =
            CreateBar(w.e(), rt->transform(), "Bar", Anchor::Bottom, {}, {480, 30}, Theme::Yellow);
    }
};

} // namespace

// A level spans 300 points, and an exact multiple still belongs to the level below, shown as a
// full bar. So 300 is level 0 at 1.0 and 600 is level 1 at 1.0, while 601 opens level 2 with
// 1/300. For 1234567, 4115 * 300 = 1234500 leaves 67, hence 67/300. Zero is the one value with an
// empty bar.
TEST(ExperienceBar, LevelNumberAndFillForAValue) {
    struct Case {
        int64_t exp;
        const char* label;
        float fill;
        const char* shown;
    };
    const Case cases[] = {
        {0, "Level 0", 0.0f, "0"},
        {150, "Level 0", 0.5f, "150"},
        {300, "Level 0", 1.0f, "300"},
        {450, "Level 1", 0.5f, "450"},
        {600, "Level 1", 1.0f, "600"},
        {601, "Level 2", 1.0f / 300, "601"},
        {1234567, "Level 4115", 67.0f / 300, "1.234.567"},
    };
    for (const Case& c : cases) {
        // A new bar for each case, so that no fill starts from where the previous case ended.
        Bar b;
        b.bar->SetExperienceAndCalculate(c.exp);
        EXPECT_EQ(b.bar->Level->text(), c.label) << c.exp;
        // The target is set within the call, but the drawn fill is not: it is compared only after
        // the easing has had its time.
        EXPECT_NEAR(b.bar->target, c.fill, 1e-5f) << c.exp;
        EXPECT_EQ(b.bar->Experience->text(), c.shown);
        // The fill eases to its target in 1/1.3 s.
        b.w.h.Seconds(0.8);
        // 1/1.3 s is about 0.77 s, so 0.8 s is past the end of the easing.
        EXPECT_NEAR(b.bar->ExperienceBar->fillAmount, c.fill, 1e-5f) << c.exp;
    }
}

TEST(ExperienceBar, ResultScreenCountsTheGainInStepsEveryTenthOfASecond) {
    Bar b;
    // The first argument is the experience before the run and the second is the gain, so the count
    // goes from 450 to 490.
    b.bar->AnimateExperienceProgress(450, 40);
    EXPECT_EQ(b.bar->step, 1) << "40 / 5 * 0.1 = 0.8, raised to 1";
    EXPECT_EQ(b.bar->experience, 450);
    EXPECT_FLOAT_EQ(b.bar->ExperienceBar->fillAmount, 0.5f) << "the start shown at once";
    int steps = 0;
    // 1000 is more than the 180 frames of the loop, so the first real gap replaces it.
    int framesSinceStep = 0, shortestGap = 1000;
    int64_t last = b.bar->experience;
    for (int f = 0; f < 60 * 3; ++f) {
        b.w.h.Frame();
        ++framesSinceStep;
        if (b.bar->experience != last) {
            EXPECT_EQ(b.bar->experience - last, 1);
            // The first step is left out: its frames are counted from the start of the animation
            // and not from an earlier step.
            if (steps > 0)
                shortestGap = std::min(shortestGap, framesSinceStep);
            ++steps;
            framesSinceStep = 0;
            last = b.bar->experience;
        }
    }
    // At 60 frames a second, 0.1 s is 6 frames.
    EXPECT_GE(shortestGap, 6) << "at most one step per 0.1 s";
    // Three seconds have room for 30 steps of 0.1 s. The bound is lower because a step has to wait
    // for a whole frame: one step every 7 frames still gives 180 / 7, about 25.
    EXPECT_GE(steps, 24);
    // Forty steps of one point need at least 4 s, so the count is still running when the loop
    // ends. The extra time lets it finish, and it must then stop at 450 + 40 exactly.
    b.w.h.Seconds(3);
    EXPECT_EQ(b.bar->experience, 490);
    EXPECT_EQ(b.bar->Experience->text(), "490");
    EXPECT_EQ(b.bar->Level->text(), "Level 1");
}

// The step grows with the gain, so a large gain passes several levels at once. The label and the
// fill have to be worked out from the new total, not moved on by one level for each step.
TEST(ExperienceBar, AStepAcrossSeveralLevelsKeepsTheLabelAndTheFillRight) {
    Bar b;
    b.bar->AnimateExperienceProgress(0, 50000);
    // 50000 / 5 * 0.1 = 1000 points for each step.
    EXPECT_EQ(b.bar->step, 1000);
    // 0.15 s holds one step of 0.1 s but not two. At 1000 points, three full levels take 900, and
    // the 100 left over fill a third of level 3.
    b.w.h.Seconds(0.15);
    EXPECT_EQ(b.bar->experience, 1000);
    EXPECT_EQ(b.bar->Level->text(), "Level 3");
    EXPECT_NEAR(b.bar->target, 100.0f / 300, 1e-5f);
}

// Dots are set in groups of three from the right, and a minus sign is not counted as a digit:
// -1234 becomes -1.234, while -12 gets no dot.
TEST(ExperienceBar, DottedNumbersAndDigitCounts) {
    const std::pair<int64_t, const char*> dotted[] = {{0, "0"},
                                                      {999, "999"},
                                                      {1000, "1.000"},
                                                      {123456, "123.456"},
                                                      {1200000, "1.200.000"},
                                                      {-12, "-12"},
                                                      {-1234, "-1.234"},
                                                      {INT64_MAX, "9.223.372.036.854.775.807"}};
    for (const auto& [n, text] : dotted) {
        // The longest text here, INT64_MAX, takes 19 digits and 6 dots, 25 characters, so 40 is
        // enough.
        char buf[40];
        const int len = ExperienceBarController::dotNumber(n, buf, sizeof buf);
        // The string is built from the returned length, so the check does not depend on a
        // terminating zero in the buffer.
        EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), text);
    }
    // Zero and negative numbers count as having no digits, so a caller cannot take the result as
    // the printed width of 0.
    const std::pair<int64_t, int> digits[] = {{0, 0}, {-5, 0}, {7, 1}, {999, 3}, {1000, 4}};
    for (const auto& [n, d] : digits)
        EXPECT_EQ(ExperienceBarController::decimalsInNumber(n), d) << n;
}

// ------------------------------------------------------------------ life bar

namespace {

// A source of health events that the test raises by hand; it keeps no health and applies no rules.
// Each Add returns the id that the matching Remove needs, so a subscriber has to keep one id for
// damage and another for healing.
struct Health : Component, IHealthEvents {
    GameEvent<HealthEventArgs> damage, heal;
    HandlerId AddOnDamageTaken(GameHandler<HealthEventArgs> h) override { return damage.Add(h); }
    void RemoveOnDamageTaken(HandlerId id) override { damage.Remove(id); }
    HandlerId AddOnHealed(GameHandler<HealthEventArgs> h) override { return heal.Add(h); }
    void RemoveOnHealed(HandlerId id) override { heal.Remove(id); }
};

} // namespace

TEST(HealthBarTest, ColourAndWidthFollowHealthOnAScaleOfAHundred) {
    World w;
    GameObject* player = w.e().CreateObject("Player");
    auto* health = player->AddComponent<Health>();
    HealthBar* bar =
        hud::BuildWorldHealthBar(w.e(), player->transform(), health, {0, 2}, {1, 0.1f});
    // The colour is read through the interface, so the test does not depend on which kind of
    // component draws the fill.
    auto* fill = dynamic_cast<IColorTarget*>(bar->Fill);
    w.h.Frame();
    struct Case {
        bool damage;
        float health, width;
        Color color;
    };
    // Width and green are health / 100 and red is the rest: 50 gives half a width and equal red
    // and green. The first two cases send the same health through damage and then through healing,
    // and the look must be the same.
    const Case cases[] = {
        {true, 50, 0.5f, {0.5f, 0.5f, 0, 1}},
        {false, 50, 0.5f, {0.5f, 0.5f, 0, 1}},
        {false, 100, 1, {0, 1, 0, 1}},
        {true, 0, 0, {1, 0, 0, 1}},
        // The killing blow goes below 0 and a strong character above 100: the bar stays in
        // its track.
        {true, -20, 0, {1, 0, 0, 1}},
        {false, 150, 1, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        (c.damage ? health->damage : health->heal).Raise(health, HealthEventArgs(5, c.health));
        // No frame runs between the event and this check, so the bar has to update inside its
        // handler. The first event argument is 5 in every case, so only the second, the health,
        // can account for the different widths.
        EXPECT_FLOAT_EQ(bar->Fill->transform()->localScale().x, c.width) << c.health;
        // Only x shrinks; the bar keeps its full height.
        EXPECT_EQ(bar->Fill->transform()->localScale().y, 1);
        const Color got = fill->GetColor();
        EXPECT_NEAR(got.r, c.color.r, 1e-5f) << c.health;
        EXPECT_NEAR(got.g, c.color.g, 1e-5f) << c.health;
    }
    // Gone with its player: the bar's removal finds the player already destroyed.
    w.e().Destroy(player);
    w.h.Frame();
}

// ------------------------------------------------------------------ currency bar

TEST(CurrencyBarTest, ShowsTheStoredCurrenciesAndFollowsThemWithinAPhysicsStep) {
    World w;
    GameObject* services = w.e().CreateObject("Services");
    auto* save = services->AddComponent<SaveData>();
    save->brains() = 120;
    save->diamonds() = 4;
    Canvas* c = CreateCanvas(w.e(), "Menu");
    RectTransform* rt = CreateRect(w.e(), c->transform(), "Currency", Anchor::Top, {}, {400, 60});
    auto* bar = rt->gameObject()->AddComponent<CurrencyBar>();
    bar->txtCoins =
        CreateText(w.e(), rt->transform(), "Coins", Anchor::Left, {}, {150, 50}, "", 30);
    bar->txtDiamonds =
        CreateText(w.e(), rt->transform(), "Gems", Anchor::Right, {}, {150, 50}, "", 30);
    // Only the coin text gets an animator, yet both amounts are expected to update.
    bar->animatorCoins = bar->txtCoins->gameObject()->AddComponent<Animator>();
    bar->animatorCoins->controller = hud::BumpController("Animate");
    w.h.Frame();
    EXPECT_EQ(bar->txtCoins->text(), "120");
    EXPECT_EQ(bar->txtDiamonds->text(), "4");
    // The store is changed directly and nothing tells the bar, so it has to notice the new amounts
    // by comparing them with the last ones it showed.
    save->brains() += 5;
    save->diamonds() = 9;
    w.h.Frames(2); // a 50 Hz step falls within two 60 Hz frames
    EXPECT_EQ(bar->txtCoins->text(), "125");
    EXPECT_EQ(bar->_lastDiamonds, 9);
    EXPECT_EQ(bar->txtDiamonds->text(), "9");
    EXPECT_TRUE(bar->animatorCoins->IsInState("Bump"));
}

// With no SaveData in this world the bar has nothing to read. The text must stay at its first "-"
// and not turn into a 0 that looks like a real balance.
TEST(CurrencyBarTest, DoesNothingWithoutAProgressStore) {
    World w;
    Canvas* c = CreateCanvas(w.e(), "Menu");
    auto* bar = c->gameObject()->AddComponent<CurrencyBar>();
    bar->txtCoins =
        CreateText(w.e(), c->transform(), "Coins", Anchor::Left, {}, {150, 50}, "-", 30);
    w.h.Frames(5);
    EXPECT_EQ(bar->txtCoins->text(), "-");
}

// ------------------------------------------------------------------ stars and utilities

TEST(StarsIndicator, EarnedStarsTakeTheActiveLookAndTheOthersKeepTheirs) {
    World w;
    GameObject* go = w.e().CreateObject("Stars");
    auto* stars = go->AddComponent<StarsIndicatorController>();
    stars->sprStarActive = hud::IconSprite(hud::Icon::Star);
    for (int i = 0; i < 3; ++i) {
        auto* img = w.e().CreateObject("Star", go->transform())->AddComponent<Image>();
        img->shape = ImageShape::Sprite;
        img->sprite = hud::IconSprite(hud::Icon::StarEmpty);
        stars->imgStarsEarned.push_back(img);
    }
    // Counts a star as earned when its mesh is the active one. This works only while the full and
    // the empty icon have different meshes, which the count of 0 after SetCantStars(0) confirms.
    auto earned = [&] {
        int n = 0;
        for (Image* img : stars->imgStarsEarned)
            n += img->sprite.mesh == stars->sprStarActive.mesh;
        return n;
    };
    stars->SetCantStars(0);
    EXPECT_EQ(earned(), 0);
    stars->SetCantStars(2);
    EXPECT_EQ(earned(), 2);
    // Stars are filled from the front of the list, so with two earned it is the last that stays
    // empty.
    EXPECT_NE(stars->imgStarsEarned[2]->sprite.mesh, stars->sprStarActive.mesh);
    // More stars than images: the number is cut to the three that exist, with no access past the
    // end of the list.
    stars->SetCantStars(7);
    EXPECT_EQ(earned(), 3);
}

TEST(ButtonPressAcumulatorTest, RepeatsItsActionEveryFrameOnceTheTouchHasLastedTheDelay) {
    World w;
    Canvas* c = CreateCanvas(w.e(), "Menu");
    RectTransform* rt = CreateRect(w.e(), c->transform(), "Plus", Anchor::Center, {}, {200, 200});
    auto* acc = rt->gameObject()->AddComponent<ButtonPressAcumulator>();
    acc->delayTime = 0.5f;
    int fired = 0;
    acc->pressAction.Add([&fired] { ++fired; });
    w.h.Frame();
    const Vector2 centre{640, 360};
    w.e().input().PointerDown(0, centre);
    // 0.45 s is still under the delay of 0.5 s, so the touch is known but nothing has fired.
    w.h.Seconds(0.45);
    EXPECT_TRUE(acc->isTouched);
    EXPECT_EQ(fired, 0);
    // Ten frames are about 0.17 s and carry the touch past 0.5 s. The action fires at most once a
    // frame, hence the limit of 10; the lower limit allows for the frames spent on the rest of the
    // delay.
    w.h.Frames(10);
    EXPECT_GE(fired, 8);
    EXPECT_LE(fired, 10);
    // Sliding off ends the touch.
    w.e().input().PointerMove(0, {40, 40});
    w.h.Frame();
    // The count is taken one frame after the move, when the button has had the chance to see it.
    // From here on it must not change.
    const int atExit = fired;
    w.h.Frames(5);
    EXPECT_FALSE(acc->isTouched);
    EXPECT_EQ(fired, atExit);
    // The time goes back to zero, so a new touch has to last the whole delay again.
    EXPECT_EQ(acc->touchedTime, 0.0f);
    w.e().input().PointerUp(0, {40, 40});
    w.h.Frame();
}

TEST(GoUtilitiesTest, FlipsShowsHidesAndResizes) {
    World w;
    GameObject* a = w.e().CreateObject("A");
    GameObject* b = w.e().CreateObject("B");
    b->SetActive(false);
    GameObject* host = w.e().CreateObject("Host");
    // The host stays inactive while its fields are filled, so the component first becomes active
    // with the array, the object to resize and A's scale of 2, 3, 1 already in place.
    host->SetActive(false);
    auto* u = host->AddComponent<GoUtilities>();
    // The empty entry checks that the calls on the array step over a null object.
    u->GoArray = {a, nullptr, b};
    u->GoToResize = a;
    a->transform()->SetLocalScale({2, 3, 1});
    host->SetActive(true);

    // A starts shown and B hidden, yet both end up shown: the call flips one common flag and gives
    // its value to every object, and does not flip each object by itself.
    u->InverseAllGOFromArray(); // activated false -> true: every entry shown
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    u->InverseAllGOFromArray();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Shows the objects but leaves the common flag at false, which the next call depends on.
    u->ActivateAllGOFromArray();
    EXPECT_TRUE(b->activeSelf());
    u->InverseDesactivation(b); // activated was false: b follows the new value, true
    EXPECT_TRUE(b->activeSelf());
    // The one number goes to x and y, and z becomes 0. ResetSize therefore has to bring back three
    // separate values, not scale the current ones up again.
    u->ChangeSize(0.5f);
    EXPECT_EQ(a->transform()->localScale(), (Vector3{0.5f, 0.5f, 0}));
    u->ResetSize();
    EXPECT_EQ(a->transform()->localScale(), (Vector3{2, 3, 1}));
    u->DesactivateGOWichContainsThisScript();
    EXPECT_FALSE(host->activeSelf());
}

namespace {
// Answers the question of which scene comes next with a fixed name. The view points to a string
// literal, so it stays valid after the call returns.
struct NextScene : Component, ISceneFlow {
    void GoNextScene(int) override {}
    std::string_view ObtainNextScene() override { return "Shop"; }
};
} // namespace

TEST(LoadingTimeTest, OpensTheRecordedSceneAfterItsWait) {
    World w;
    bool shopBuilt = false;
    // The builder only sets a flag, so the test sees the moment the scene is opened without
    // needing any content in it.
    w.e().RegisterScene("Shop", [&shopBuilt](Engine&) { shopBuilt = true; });
    w.e().CreateObject("Flow")->AddComponent<NextScene>();
    w.e().CreateObject("Timer")->AddComponent<LoadingTime>();
    // The two waits enclose the delay: nothing after 0.9 s, open by 1.1 s.
    w.h.Seconds(0.9);
    EXPECT_FALSE(shopBuilt);
    w.h.Seconds(0.2);
    EXPECT_TRUE(shopBuilt);
}

TEST(CheckBoxTest, OneDotPerStoredWeaponLevel) {
    World w;
    w.e().CreateObject("Services")->AddComponent<SaveData>();
    // The check box names its dot by a template, so the template has to be registered under the
    // same name before the row's first frame.
    w.e().RegisterTemplate("Dot", [](Engine& e) { return e.CreateObject("Dot"); });
    GameObject* row = w.e().CreateObject("Row");
    row->AddComponent<CheckBox>()->DotPrefab = "Dot";
    w.h.Frame();
    // The row starts with no children, so the dots are all that is counted.
    EXPECT_EQ(row->transform()->childCount(), WeaponCount);
}

TEST(CanvasFit, TheHudCoversWhatTheCameraDraws) {
    World w;
    Canvas* c = CreateCanvas(w.e(), "HUD");
    c->gameObject()->AddComponent<hud::CanvasFitToCamera>();
    w.h.Frame();
    EXPECT_EQ(c->fit, CanvasFit::Viewport) << "no camera: the letterbox viewport";
    // The camera appears after the HUD is already running, so the fit cannot be settled once at
    // the start; it has to follow the camera from frame to frame.
    GameObject* camGo = w.e().CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    w.h->SetScreenSize({2400, 1080});
    w.h.Frame();
    EXPECT_EQ(c->fit, CanvasFit::Viewport);
    // The wide screen alone did not change the fit. This flag on the camera does, and the next
    // frame must pick it up.
    cam->extendBeyondCanvas = true;
    w.h.Frame();
    EXPECT_EQ(c->fit, CanvasFit::Screen);
    // The fit changed during the last frame; one more lets the canvas take its new size before it
    // is read.
    w.h.Frame();
    // 720 * 2400 / 1080 = 1600, against a width of 1280 on a 16:9 screen.
    EXPECT_FLOAT_EQ(c->size().x, 1600) << "a 20:9 screen is a wider canvas";
}
