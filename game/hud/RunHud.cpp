/*
 * Builds the whole in-run interface in code: the counters, bars and touch buttons, the
 * announcement banner, the popups and the two result containers. BuildRunHud registers the result
 * templates, creates one canvas and calls the builders in turn; they share a RunHud record of raw
 * pointers and also put their widgets into the UIController, so later builders can use what
 * earlier ones made. Order matters twice over: some builders look up or capture objects built
 * before them, and later children of the canvas are drawn over earlier ones. WireRunHud then links
 * the finished record to a GameController, while BuildWorldHealthBar stands apart and makes a bar
 * from world-space shapes.
 */
#include "game/hud/RunHud.h"

#include "game/hud/SharePanelLayout.h"
#include "game/popups/SharePanel.h"

#include "engine/render/Animator.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/Widgets.h"
#include "game/hud/AmmoCounter.h"
#include "game/hud/AnimatedCounter.h"
#include "game/hud/ButtonFade.h"
#include "game/hud/CanvasFitToCamera.h"
#include "game/hud/ComboScript.h"
#include "game/hud/ContinueCountdown.h"
#include "game/hud/CounterMultiplexer.h"
#include "game/hud/CurrencyBar.h"
#include "game/hud/FillImage.h"
#include "game/hud/HealthBar.h"
#include "game/hud/HudAnimators.h"
#include "game/hud/HudWidgets.h"
#include "game/hud/LowHealthWarning.h"
#include "game/hud/UIButtonEvents.h"
#include "game/hud/UIController.h"
#include "game/popups/CollectCoinsPopupController.h"
#include "game/popups/ContinuePopup.h"
#include "game/popups/ExperienceBarController.h"
#include "game/popups/GameOverPanelController.h"
#include "game/popups/PausePanel.h"
#include "game/popups/ResultBehindPopup.h"
#include "game/popups/ResultContainerControllerEndless.h"
#include "game/popups/ResultContainerControllerStory.h"
#include "game/popups/StarsIndicatorController.h"
#include "game/popups/saveSoundSettings.h"
#include "game/run/GameController.h"
#include "game/sound/SliderValueSender.h"
#include "game/zombies/EnemyBossHealthBarScript.h"

namespace game::hud {

using namespace engine;
using namespace engine::ui;

namespace {

// Each name is used in two places, to register the template and to tell the game over panel which
// container to make. Sharing the constants keeps the two in step.
constexpr const char* StoryTemplate = "ResultContainerStory";
constexpr const char* EndlessTemplate = "ResultContainerEndless";

// Click handlers call this when they fire instead of capturing a controller while the HUD is
// built, so the HUD can be made before a run exists. They check the result, and a click without a
// controller does nothing.
GameController* Run() {
    return GameController::Get();
}

// Every text made here gives up raycasts, so a label lying over a button does not take the touch
// meant for it. The drop shadow is only a default: callers that want another look or none change
// shadowOffset on the returned text, and they set alignment and minFontSize the same way.
Text* Label(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 pos,
            Vector2 size, std::string_view text, float fontSize, FontId font = Fonts::Hud,
            Color color = Palette::Text, float outline = 3) {
    Text* t = CreateText(e, parent, std::move(name), anchor, pos, size, text, fontSize, font, color,
                         outline);
    t->raycastTarget = false;
    t->shadowOffset = {0, 3};
    t->shadowColor = Palette::Ink.WithAlpha(0.6f);
    return t;
}

// ------------------------------------------------------------------ in-run widgets

// A frame over the whole canvas, opaque at the screen's edge and clear a little way in (the
// colour and alpha come from the image).
std::shared_ptr<const ShapeMesh> EdgeFrameMesh() {
    // Built on the first call and shared from then on. Eight corners in unit coordinates are
    // enough: four opaque ones on the outside and four transparent ones inside, with the fade
    // coming from blending between them. The inset is 0.16 of the height but only 0.096 of the
    // width (0.16 * 0.6), which evens out the band on a wide screen.
    static const std::shared_ptr<const ShapeMesh> mesh = [] {
        auto m = std::make_shared<ShapeMesh>();
        const float in = 0.16f;
        const Vector2 outer[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Vector2 inner[4] = {
            {in * 0.6f, in}, {1 - in * 0.6f, in}, {1 - in * 0.6f, 1 - in}, {in * 0.6f, 1 - in}};
        for (int i = 0; i < 4; ++i) {
            m->positions.push_back(outer[i]);
            m->colors.push_back(Color::white());
        }
        for (int i = 0; i < 4; ++i) {
            m->positions.push_back(inner[i]);
            m->colors.push_back(Color(1, 1, 1, 0));
        }
        // One quad per side, as two triangles. Outer corners are 0 to 3 and each inner corner is
        // its outer one plus 4; the modulo closes the ring. For i = 3, j is 0 and the triangles
        // are 3, 0, 4 and 3, 4, 7. Nothing covers the middle.
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t j = (i + 1) % 4;
            m->indices.insert(m->indices.end(), {i, j, 4 + j, i, 4 + j, 4 + i});
        }
        return m;
    }();
    return mesh;
}

// Needs BuildTopLeft to have run, because it looks up "LifeBar" by name and takes the fill image
// from hud.lifeBar. Without them the warning is still created, but its bar stays unassigned and
// its barFill is null.
void BuildLowHealthWarning(Engine& e, Transform* canvas, Transform* ui, RunHud& hud) {
    Image* edge = CreateImage(e, canvas, "LowHealthEdge", Anchor::Stretch, {}, {0, 0},
                              Palette::Blood.WithAlpha(0));
    edge->shape = ImageShape::Sprite;
    edge->sprite = Sprite::FromMesh(EdgeFrameMesh());
    edge->raycastTarget = false;
    edge->gameObject()->SetActive(false);
    // Under the HUD's widgets: GameUI goes after it.
    ui->SetParent(nullptr, false);
    // Leaving and rejoining the same parent moves GameUI to the end of the canvas's children, past
    // the edge image just created. Popups added to the canvas afterwards still land above both.
    ui->SetParent(canvas, false);
    // The component sits on GameUI and not on the edge image, since the edge starts inactive and
    // has to be switched on from outside.
    auto* warning = ui->gameObject()->AddComponent<LowHealthWarning>();
    warning->edge = edge;
    if (Transform* life = ui->Find("LifeBar"))
        warning->bar = life;
    warning->barFill = hud.lifeBar ? hud.lifeBar->image : nullptr;
    hud.lowHealth = warning;
}

// Fills in hud.lifeBar, hud.level and hud.experience, which WireRunHud later passes to the run
// controller or subscribes to its events. Nothing here reads game state, so the texts start from
// placeholders such as "1" and "0".
void BuildTopLeft(Engine& e, Transform* ui, RunHud& hud) {
    // Life: a heart over the left end of a thick bar (the run controller's healthBar).
    RectTransform* life = CreateRect(e, ui, "LifeBar", Anchor::TopLeft, {26, 22}, {380, 64});
    Image* fill =
        CreateBar(e, life->transform(), "Track", Anchor::Left, {44, 0}, {330, 40}, Palette::Blood);
    // CreateBar returns the fill, not the track behind it. The track is the fill's parent, so it
    // is reached from there to be styled; a change to that nesting would break this line and the
    // same step for the boss bar.
    Image* track = fill->transform()->parent()->gameObject()->GetComponent<Image>();
    track->outlineWidth = 4;
    track->outlineColor = Palette::Ink;
    track->color = Color::FromRGB(0x2a1838);
    fill->gradientBottom = {0.7f, 0.45f, 0.5f, 1};
    // A child of the fill and stretched along its top, so the highlight belongs to the filled part
    // and not to the track.
    Image* shine = CreateImage(e, fill->transform(), "Shine", Anchor::StretchTop, {0, 4}, {-24, 8},
                               Color(1, 1, 1, 0.35f));
    shine->cornerRadius = 4;
    shine->raycastTarget = false;
    hud.lifeBar = fill->gameObject()->AddComponent<FillImage>();
    hud.lifeBar->image = fill;
    IconImage(e, life->transform(), "Heart", Icon::Heart, Anchor::Left, {-8, 0}, 76);

    // Level and experience.
    RectTransform* xp = CreateRect(e, ui, "Experience", Anchor::TopLeft, {30, 92}, {320, 58});
    Image* star = IconImage(e, xp->transform(), "LevelStar", Icon::Star, Anchor::Left, {0, 0}, 62);
    Text* level = Label(e, star->transform(), "Level", Anchor::Stretch, {0, 3}, {0, 0}, "1", 28,
                        Fonts::Digits, Palette::Ink, 0);
    // The digit is dark ink on a bright star with no outline, so the shadow that Label adds would
    // only blur it.
    level->shadowOffset = {};
    hud.level = level->gameObject()->AddComponent<Counter>();
    Image* xpPill = CreateImage(e, xp->transform(), "Pill", Anchor::Left, {56, 0}, {180, 40},
                                Palette::Night.WithAlpha(0.85f));
    xpPill->cornerRadius = 20;
    xpPill->outlineWidth = 3;
    xpPill->outlineColor = Palette::Ink;
    xpPill->raycastTarget = false;
    // The box is 76 narrower than the pill and shifted 24 to the left: 104 of the 180 units,
    // roughly from 14 to 118. The "XP" caption takes 132 to 168, so a right-aligned number stops
    // short of it however many digits it has.
    Text* exp = Label(e, xpPill->transform(), "Value", Anchor::Stretch, {-24, -1}, {-76, 0}, "0",
                      30, Fonts::Digits, Palette::Yellow, 2);
    exp->alignment = TextAlign::Right;
    // Gives a large total room to shrink from 30 down to 16 inside the fixed box.
    exp->minFontSize = 16;
    hud.experience = exp->gameObject()->AddComponent<Counter>();
    Label(e, xpPill->transform(), "XP", Anchor::Right, {-12, 0}, {36, 40}, "XP", 22, Fonts::Hud,
          Palette::Text, 2);
}

// Stacks three things under the top edge: kills at 20, the boss bar at 96 and the combo at 182.
// The boss bar and the combo body are left hidden, but their objects are already stored in the
// controller, so they can be shown without a search.
void BuildTopCentre(Engine& e, Transform* ui, RunHud& hud, UIController* c) {
    // Kills.
    Text* kills = CounterPill(e, ui, "KillCounter", Anchor::Top, {0, 20}, {220, 66}, Icon::Skull,
                              Palette::Text);
    auto* killCounter = kills->gameObject()->AddComponent<AnimatedCounter>();
    // This must be the same name that BumpController is given below, as the counter starts the
    // animation through it.
    killCounter->Trigger = "bump";
    killCounter->animator = kills->gameObject()->AddComponent<Animator>();
    killCounter->animator->controller = BumpController("bump", 1.4f);
    c->KillCounter = killCounter;

    // The boss's bar, shown by the boss.
    RectTransform* boss = CreateRect(e, ui, "EnemyBossHealthBar", Anchor::Top, {0, 96}, {560, 60});
    Image* bossFill = CreateBar(e, boss->transform(), "Slider", Anchor::Center, {24, 2}, {500, 32},
                                Color::FromRGB(0xb347ff));
    Image* bossTrack = bossFill->transform()->parent()->gameObject()->GetComponent<Image>();
    bossTrack->outlineWidth = 4;
    bossTrack->outlineColor = Palette::Ink;
    bossTrack->color = Color::FromRGB(0x2a1838);
    bossFill->gradientBottom = {0.65f, 0.5f, 0.75f, 1};
    bossFill->gameObject()->AddComponent<FillImage>()->image = bossFill;
    hud.bossFill = bossFill;
    IconImage(e, boss->transform(), "BossIcon", Icon::BossSkull, Anchor::Left, {-6, -2}, 72);
    Label(e, bossFill->transform()->parent(), "Name", Anchor::Center, {0, 0}, {300, 30}, "BOSS", 24,
          Fonts::Title, Palette::Text, 3);
    // The boss fills it through its health events.
    auto* bossScript = boss->gameObject()->AddComponent<EnemyBossHealthBarScript>();
    // Two fields that differ only in case: slider is the fill image whose amount shows the boss's
    // health, Slider is the whole bar object, icon and name included. Swapping them does not
    // compile, but mixing them up when reading is easy.
    bossScript->slider = bossFill;
    bossScript->Slider = boss->gameObject();
    c->EnemyBossHealthBar = boss->gameObject();
    boss->gameObject()->SetActive(false);

    // The combo: "x12" over "COMBO!", tilted, bouncing on each kill.
    RectTransform* combo = CreateRect(e, ui, "ComboGroup", Anchor::Top, {0, 182}, {300, 140});
    // The contents sit in a body of their own so that they can be hidden while the group stays
    // active. The script, the multiplexer and the animator are on the group and would stop with it
    // if the group itself were switched off.
    RectTransform* body = CreateRect(e, combo->transform(), "Body", Anchor::Stretch, {}, {0, 0});
    // The number sits right of the "x"; its glow is a wide red rim drawn under it.
    Text* glow = Label(e, body->transform(), "Glow", Anchor::Top, {54, 0}, {220, 100}, "0", 100,
                       Fonts::Title, Palette::Red, 12);
    // Glow and number share one box, size and alignment, so their digits coincide. Left alignment
    // makes a longer number grow away from the "x": the box spans -56 to 164 around the centre,
    // while the "x" ends at -74.
    glow->alignment = TextAlign::Left;
    glow->outlineColor = Color::FromRGB(0xb3122a);
    glow->shadowOffset = {0, 7};
    Text* number = Label(e, body->transform(), "Number", Anchor::Top, {54, 0}, {220, 100}, "0", 100,
                         Fonts::Title, Palette::Yellow, 5);
    number->alignment = TextAlign::Left;
    // The glow beneath already casts the shadow; a second one from the number would fall on top of
    // the glow.
    number->shadowOffset = {};
    Text* times = Label(e, body->transform(), "Times", Anchor::Top, {-104, 26}, {60, 60}, "x", 58,
                        Fonts::Title, Palette::Text, 5);
    times->alignment = TextAlign::Right;
    Label(e, body->transform(), "Caption", Anchor::Bottom, {0, 0}, {300, 46}, "COMBO!", 40,
          Fonts::Title, Palette::Orange, 5);
    auto* mux = combo->gameObject()->AddComponent<CounterMultiplexer>();
    // Both texts are listed so that they get the same count. Leaving the glow out would leave its
    // "0" showing behind the real number.
    mux->Texts = {number, glow};
    auto* script = combo->gameObject()->AddComponent<ComboScript>();
    script->ComboCounter = mux;
    script->animator = combo->gameObject()->AddComponent<Animator>();
    script->animator->controller = ComboController();
    c->ComboGroup = script;
    // Hidden only after everything is wired, and only the body: the group must stay active for the
    // first kill to bring the combo up.
    body->gameObject()->SetActive(false);
}

// Lays the row out from the right edge inwards: the pause button at 20, brains at 128 and
// ammunition at 352. The brain pill ends 128 + 210 = 338 units in, which leaves 14 before the
// ammunition pill, so widening one means moving its neighbour.
void BuildTopRight(Engine& e, Transform* ui, RunHud& hud, UIController* c) {
    Text* ammo = CounterPill(e, ui, "AmmoCounter", Anchor::TopRight, {-352, 24}, {150, 58},
                             Icon::Bullet, Palette::Yellow);
    auto* ammoCounter = ammo->gameObject()->AddComponent<game::AmmoCounter>();
    // No ammunition to count: the weapon has no limit.
    ammoCounter->DefaultSymbol = "\xE2\x88\x9E";
    // Written to the label directly as well, so the pill shows the symbol from the start and does
    // not wait for the counter's first update.
    ammo->SetText(ammoCounter->DefaultSymbol);
    c->AmmoCounter = ammoCounter;

    Text* brains = CounterPill(e, ui, "BrainCounter", Anchor::TopRight, {-128, 24}, {210, 58},
                               Icon::Brain, Palette::Pink);
    hud.brains = brains->gameObject()->AddComponent<Counter>();

    hud.pause = IconButton(e, ui, "PauseButton", Anchor::TopRight, {-20, 16}, {92, 92},
                           Palette::NightLight, Icon::Pause);
    // Pausing and resuming are one toggle; the pause panel's RESUME button makes the same call.
    hud.pause->onClick.Add([] {
        if (GameController* gc = Run())
            gc->TooglePause();
    });
}

// A button's place in the form the widget builders take: the anchor corner, the signed offset from
// it and a square size.
struct Spot {
    Anchor anchor;
    Vector2 position, size;
};

// Where the key mapping (controls.json) puts an action's button, else where it ships.
Spot ButtonSpot(Engine& e, std::string_view action) {
    // Default-constructed controls serve as the fallback mapping. Being static, they are built
    // once, and the pointer taken from them below stays valid.
    static const Controls shipped;
    UIModule* m = UIModule::Find(e);
    const ControlAction* a = m ? m->controls().Get(action) : nullptr;
    // Two cases fall back to the shipped mapping: there is no such action (or no UI module to
    // ask), and the action exists but places no button. An action that maps only keys therefore
    // still gets a button on screen.
    if (!a || !a->button.set)
        a = shipped.Get(action);
    // The last resort, for an action that the shipped controls do not place either, so the caller
    // always gets a usable spot. Two actions that both ended up here would overlap.
    const ButtonPlace p = a ? a->button : ButtonPlace{true, ButtonCorner::BottomRight, 24, 18, 112};
    const bool left = p.corner == ButtonCorner::BottomLeft;
    // The mapping stores distances from the corner as positive numbers, while the anchors use x to
    // the right and y downwards, so the signs are turned inwards here. With x 24, y 18 and size
    // 112, a bottom-right button gets the offset -24, -18 and a bottom-left one 24, -18. Any
    // corner other than BottomLeft counts as the right.
    return {left ? Anchor::BottomLeft : Anchor::BottomRight,
            {left ? p.x : -p.x, -p.y},
            {p.size, p.size}};
}

// The controls keep to the road in front of the walkway, below the line the zombies walk on,
// so their approach stays in sight at both edges; the action buttons line up left of FIRE,
// each at least the mapping's spacing from the next, so a thumb mashing FIRE meets no other.
void BuildControls(Engine& e, Transform* ui, RunHud& hud, UIController* c) {
    // The handlers below are bound to this object, so BuildRunHud adds the UIButtonEvents
    // component before calling this function.
    UIButtonEvents* ev = hud.buttons;
    const Color moveFace = Palette::Teal.WithAlpha(0.92f);
    UIModule* module = UIModule::Find(e);
    // Taken from the same mapping as the button places, with 0.35 when there is no UI module.
    const float idleAlpha = module ? module->controls().idleAlpha : 0.35f;
    Spot s = ButtonSpot(e, "left");
    hud.left = IconButton(e, ui, "LeftButton", s.anchor, s.position, s.size, moveFace,
                          Icon::ArrowLeft, false);
    s = ButtonSpot(e, "right");
    hud.right = IconButton(e, ui, "RightButton", s.anchor, s.position, s.size, moveFace,
                           Icon::ArrowRight, false);
    // The action name ties the button to its entry in the key mapping. It is the same string that
    // ButtonSpot was asked for, and the two have to match.
    hud.left->SetAction("left");
    hud.right->SetAction("right");
    // Moving, firing and grabbing bind both press and release, because the game has to know how
    // long the button is held. The air strike further down is a single event and binds the press
    // alone.
    hud.left->onPress.Add<&UIButtonEvents::LeftButtonPressed>(ev);
    hud.left->onRelease.Add<&UIButtonEvents::LeftButtonUnPressed>(ev);
    hud.right->onPress.Add<&UIButtonEvents::RightButtonPressed>(ev);
    hud.right->onRelease.Add<&UIButtonEvents::RightButtonUnPressed>(ev);

    s = ButtonSpot(e, "fire");
    hud.fire = IconButton(e, ui, "FireButton", s.anchor, s.position, s.size, Palette::Red,
                          Icon::Crosshair, true, "FIRE");
    hud.fire->SetAction("fire");
    hud.fire->onPress.Add<&UIButtonEvents::FireButtonPressed>(ev);
    hud.fire->onRelease.Add<&UIButtonEvents::FireButtonUnPressed>(ev);

    s = ButtonSpot(e, "pickup");
    hud.pickup = IconButton(e, ui, "PickupButton", s.anchor, s.position, s.size, Palette::Green,
                            Icon::Crate, true, "GRAB");
    hud.pickup->SetAction("pickup");
    hud.pickup->onPress.Add<&UIButtonEvents::PickButtonPressed>(ev);
    hud.pickup->onRelease.Add<&UIButtonEvents::PickButtonUnPressed>(ev);
    hud.pickupButton = hud.pickup->gameObject();
    // Faded, not gone, while no case is in reach.
    hud.pickupFade = hud.pickupButton->AddComponent<ButtonFade>();
    // The fade needs a Panel to act on and its resting alpha, so both are assigned before SetColor
    // gives it the first colour. Alpha 0 is the state with no case in reach.
    hud.pickupFade->panel = hud.pickupButton->AddComponent<Panel>();
    hud.pickupFade->idleAlpha = idleAlpha;
    hud.pickupFade->SetColor(Color(1, 1, 1, 0));

    s = ButtonSpot(e, "airstrike");
    hud.airStrike = IconButton(e, ui, "AirstrikeButton", s.anchor, s.position, s.size,
                               Palette::Acid, Icon::AcidCloud, true, "STRIKE");
    hud.airStrike->SetAction("airstrike");
    hud.airStrike->onPress.Add<&UIButtonEvents::AirStrikeButtonPressed>(ev);
    auto* pulse = hud.airStrike->gameObject()->AddComponent<Animator>();
    pulse->controller = PulseController(0.08f, 0.9f);
    // The controller keeps the object, so it can bring the button back after it is hidden on the
    // next line. The pulse animator is already in place by then.
    c->AirstrikeButton = hud.airStrike->gameObject();
    hud.airStrike->gameObject()->SetActive(false);

    s = ButtonSpot(e, "special");
    hud.special = IconButton(e, ui, "SuperAttacksButton", s.anchor, s.position, s.size,
                             Palette::Purple, Icon::Bolt, true);
    hud.special->SetAction("special");
    c->SuperAttacksButton = hud.special->gameObject();
}

// The spawner's announcements ("HORDE!", "CATCH YOUR BREATH") have a band of their own under
// the kill counter, where the boss bar goes (no announcement comes during a boss fight): clear
// of the combo below it and far above the street, wherever the player stands.
GameObject* BuildAnnouncement(Engine& e, Transform* canvas) {
    // The band runs from 90 to 170, so it covers the boss bar's place (96 to 156) and ends 12
    // above the combo at 182. Those numbers only compare because this root fits the safe area as
    // GameUI does; it hangs on the canvas and would not inherit that.
    RectTransform* root = CreateRect(e, canvas, "HugeWaveText", Anchor::Top, {0, 90}, {640, 80});
    root->fitSafeArea = true;
    // The animator fades the whole banner through it.
    root->gameObject()->AddComponent<Panel>()->alpha = 0;
    Image* plate =
        CreateImage(e, root->transform(), "Plate", Anchor::Stretch, {}, {0, 0}, Palette::Red);
    plate->cornerRadius = 24;
    plate->outlineWidth = 5;
    plate->outlineColor = Palette::Ink;
    plate->gradientBottom = {0.7f, 0.5f, 0.55f, 1};
    plate->shadowOffset = {0, 7};
    plate->shadowColor = Palette::Ink.WithAlpha(0.55f);
    plate->raycastTarget = false;
    Text* text = Label(e, plate->transform(), "Text", Anchor::Stretch, {0, -2}, {-44, -8}, "", 102,
                       Fonts::Title, Palette::Yellow, 5);
    // The text is set later and varies in length. It may shrink from 102 down to 28, so a long
    // announcement fits the plate and a short one stays large.
    text->minFontSize = 28;
    root->gameObject()->AddComponent<Animator>()->controller = AnnouncementController();
    return root->gameObject();
}

// ------------------------------------------------------------------ popups

ContinuePopup* BuildContinuePopup(Engine& e, Transform* canvas) {
    // The scripts and the animator go on the root, the visible parts on a dimmed "Content" child.
    // The popup and the countdown share one animator, so both drive the same set of animations.
    RectTransform* root = CreateRect(e, canvas, "ContinuePopup", Anchor::Stretch, {}, {0, 0});
    GameObject* go = root->gameObject();
    auto* popup = go->AddComponent<ContinuePopup>();
    popup->animator = go->AddComponent<Animator>();
    popup->animator->controller = ContinueController();
    // Unscaled time keeps the popup moving when the game's time scale is zero.
    popup->animator->useUnscaledTime = true;
    auto* countdown = go->AddComponent<ContinueCountdown>();
    countdown->popup = popup;
    countdown->animator = popup->animator;

    GameObject* content = Dimmer(e, root->transform(), "Content", 0.7f);
    Image* card = Card(e, content->transform(), "Card", {620, 470});
    Ribbon(e, card->transform(), "CONTINUE?", 420, Palette::Red);
    Image* badge = CreateImage(e, card->transform(), "CountBadge", Anchor::Top, {0, 70}, {150, 150},
                               Palette::Yellow, ImageShape::Ellipse);
    badge->outlineWidth = 6;
    badge->outlineColor = Palette::Ink;
    badge->gradientBottom = {1, 0.62f, 0.2f, 1};
    badge->shadowOffset = {0, 7};
    badge->shadowColor = Palette::Ink.WithAlpha(0.6f);
    badge->raycastTarget = false;
    // Kept by the popup so that the number can be rewritten; "10" is only what it shows before
    // that.
    popup->txtCountDown = Label(e, badge->transform(), "Count", Anchor::Stretch, {0, 4}, {0, 0},
                                "10", 92, Fonts::Title, Palette::Text, 6);
    Label(e, card->transform(), "Offer", Anchor::Top, {0, 232}, {540, 80},
          "Watch a video to get back\ninto the fight!", 30, Fonts::Hud, Palette::Text, 3)
        ->wrap = true;
    Button* watch = LabelButton(e, card->transform(), "btnWatchAd", Anchor::Bottom, {-132, -34},
                                {250, 92}, "REVIVE", Palette::Green, Icon::Video, 40);
    watch->onClick.Add<&ContinuePopup::btnWatchAd_clicked>(popup);
    Button* cancel = LabelButton(e, card->transform(), "btnCancel", Anchor::Bottom, {148, -34},
                                 {220, 92}, "NO THANKS", Palette::Grey, Icon::Count, 32);
    cancel->onClick.Add<&ContinuePopup::btnCancel_clicked>(popup);
    // Switched off last, once every field and handler is set. WireRunHud passes this same object
    // to the run controller, which is how it can be shown later.
    go->SetActive(false);
    return popup;
}

// Builds the popup that the pause panel opens. Its two rows differ in name, icon, colour and
// height only, so they come from a small table and one loop.
saveSoundSettings* BuildSoundSettings(Engine& e, Transform* canvas) {
    GameObject* root = Dimmer(e, canvas, "SoundSettingsPopup", 0.45f);
    auto* popup = root->AddComponent<saveSoundSettings>();
    Image* card = Card(e, root->transform(), "Card", {600, 420});
    Ribbon(e, card->transform(), "SOUND", 380, Palette::Teal);
    struct Row {
        const char* name;
        Icon icon;
        bool effects;
        float y;
    };
    // The effects flag decides three things at once: the slider's colour, what the sender reports
    // itself as, and whether the slider goes into sliderVolume or sliderMusic. The icon is raised
    // by 6 to share the slider's middle: at y 106 the slider runs from 106 to 164 and the 70-unit
    // icon from 100 to 170, both centred on 135.
    for (const Row& r :
         {Row{"Effects", Icon::Speaker, true, 106}, Row{"Music", Icon::Note, false, 200}}) {
        IconImage(e, card->transform(), std::string(r.name) + "Icon", r.icon, Anchor::TopLeft,
                  {60, r.y - 6}, 70);
        Slider* s =
            CreateSlider(e, card->transform(), std::string(r.name) + "Slider", Anchor::TopLeft,
                         {150, r.y}, {380, 58}, r.effects ? Palette::Teal : Palette::Purple);
        auto* sender = s->gameObject()->AddComponent<SliderValueSender>();
        sender->slide = s;
        sender->isASoundSlider = r.effects;
        (r.effects ? popup->sliderVolume : popup->sliderMusic) = s;
    }
    Button* ok = LabelButton(e, card->transform(), "btnOk", Anchor::Bottom, {0, -34}, {240, 88},
                             "OK", Palette::Green, Icon::Count, 42);
    ok->onClick.Add<&saveSoundSettings::SetSoundSettings>(popup);
    return popup;
}

// Takes the sound popup as an argument because the SOUND button and the close handler capture its
// pointer. It must therefore be built first and live at least as long as this panel.
game::PausePanel* BuildPausePanel(Engine& e, Transform* canvas, UIController* c,
                                  saveSoundSettings* sound) {
    GameObject* root = Dimmer(e, canvas, "PausePanel", 0.62f);
    auto* panel = root->AddComponent<game::PausePanel>();
    Image* card = Card(e, root->transform(), "Card", {600, 420});
    Ribbon(e, card->transform(), "PAUSED", 380, Palette::Orange);

    // What the player owns, as in the menus.
    RectTransform* bank =
        CreateRect(e, card->transform(), "CurrencyBar", Anchor::Top, {0, 70}, {440, 56});
    Text* coins = CounterPill(e, bank->transform(), "Brains", Anchor::Left, {0, 0}, {200, 52},
                              Icon::Brain, Palette::Pink);
    Text* gems = CounterPill(e, bank->transform(), "Diamonds", Anchor::Right, {0, 0}, {200, 52},
                             Icon::Diamond, Color::FromRGB(0x8ff0ff));
    auto* bar = bank->gameObject()->AddComponent<CurrencyBar>();
    bar->txtCoins = coins;
    bar->txtDiamonds = gems;
    bar->animatorCoins = coins->gameObject()->AddComponent<Animator>();
    bar->animatorCoins->controller = BumpController("Animate", 1.3f);
    // The panel is seen while the run is paused, so the bump must not depend on scaled game time.
    bar->animatorCoins->useUnscaledTime = true;
    c->currencyBar = bar;

    Button* resume = LabelButton(e, card->transform(), "btnResume", Anchor::Top, {0, 150},
                                 {380, 96}, "RESUME", Palette::Green, Icon::Play, 44);
    resume->onClick.Add([] {
        if (GameController* gc = Run())
            gc->TooglePause();
    });
    Button* soundBtn = LabelButton(e, card->transform(), "btnSound", Anchor::Top, {-100, 270},
                                   {180, 84}, "SOUND", Palette::Teal, Icon::Speaker, 30);
    soundBtn->onClick.Add([sound] { sound->Show(); });
    Button* quit = LabelButton(e, card->transform(), "btnQuit", Anchor::Top, {100, 270}, {180, 84},
                               "GIVE UP", Palette::Red, Icon::Home, 30);
    quit->onClick.Add([] {
        if (GameController* gc = Run())
            gc->ExitGame();
    });
    // Resuming (by the back key too) closes the sound popup opened from the panel.
    panel->onPopupClosed = [sound] {
        if (sound->IsVisible())
            sound->Hide();
    };
    return panel;
}

// The panel shows the run's brains and two ways to take them. The buttons and the number are
// handed to the popup component as fields, and the component fills in the real amount over the
// "0".
CollectCoinsPopupController* BuildCollectCoins(Engine& e, Transform* canvas) {
    GameObject* root = Dimmer(e, canvas, "CollectCoinsPanel", 0.35f);
    Image* card = Card(e, root->transform(), "Card", {520, 400});
    card->GetComponent<RectTransform>()->SetAnchoredPosition({0, 24});
    Ribbon(e, card->transform(), "BRAINS!", 340, Palette::Pink);
    IconImage(e, card->transform(), "Brain", Icon::Brain, Anchor::Top, {-116, 62}, 140);
    Label(e, card->transform(), "Plus", Anchor::Top, {-12, 82}, {60, 100}, "+", 84, Fonts::Title,
          Palette::Text, 6);
    Text* coins = Label(e, card->transform(), "Coins", Anchor::Top, {124, 70}, {220, 120}, "0", 120,
                        Fonts::Digits, Palette::Pink, 6);
    coins->alignment = TextAlign::Left;
    // The count may shrink from 120 to 50, which keeps a run with many brains inside the 220-unit
    // box beside the plus sign.
    coins->minFontSize = 50;
    Label(e, card->transform(), "Caption", Anchor::Top, {0, 212}, {480, 40},
          "collected in this run", 28, Fonts::Hud, Palette::Text, 2);
    Button* collect = LabelButton(e, card->transform(), "btnCollect", Anchor::Bottom, {-120, -32},
                                  {210, 92}, "COLLECT", Palette::Green, Icon::Count, 34);
    Button* x2 = LabelButton(e, card->transform(), "btnCollectX2", Anchor::Bottom, {124, -32},
                             {210, 92}, "x2", Palette::Orange, Icon::Video, 44);
    auto* popup = root->AddComponent<CollectCoinsPopupController>();
    popup->btnCollect = collect;
    popup->btnCollectX2 = x2;
    popup->txtCoins = coins;
    return popup;
}

// ------------------------------------------------------------------ result containers

struct Common {
    Image* card;
    ResultContainerController* controller;
};

// The parts both containers share: the card, kills, the experience bar and the two buttons.
template <class C> Common BuildContainer(Engine& e, const char* name, Vector2 size, float killsY) {
    // Created without a parent, as the function serves as a template; the root stretches to fill
    // whatever it is placed in.
    GameObject* root = e.CreateObject(name);
    auto* rt = root->AddComponent<RectTransform>();
    rt->Place(Anchor::Stretch, {}, {0, 0});
    auto* ctl = root->AddComponent<C>();
    Image* card = Card(e, root->transform(), "Card", size);

    // The run's kills on the left, the best run's on the right of a divider.
    RectTransform* kills =
        CreateRect(e, card->transform(), "Kills", Anchor::Top, {-96, killsY}, {360, 100});
    IconImage(e, kills->transform(), "Skull", Icon::Skull, Anchor::Left, {0, 0}, 96);
    Label(e, kills->transform(), "Caption", Anchor::TopLeft, {112, 2}, {240, 28}, "ZOMBIES KILLED",
          24, Fonts::Hud, Palette::Text, 2)
        ->alignment = TextAlign::Left;
    ctl->txtKills = Label(e, kills->transform(), "txtKills", Anchor::BottomLeft, {112, 4},
                          {240, 70}, "0", 76, Fonts::Digits, Palette::Yellow, 4);
    ctl->txtKills->alignment = TextAlign::Left;
    Image* divider = CreateImage(e, card->transform(), "Divider", Anchor::Top, {92, killsY + 10},
                                 {6, 80}, Palette::Ink.WithAlpha(0.45f));
    divider->cornerRadius = 3;
    divider->raycastTarget = false;
    RectTransform* best =
        CreateRect(e, card->transform(), "Best", Anchor::Top, {200, killsY}, {180, 100});
    Label(e, best->transform(), "Caption", Anchor::TopLeft, {0, 2}, {180, 28}, "BEST", 24,
          Fonts::Hud, Palette::Text, 2)
        ->alignment = TextAlign::Left;
    ctl->txtBest = Label(e, best->transform(), "txtBest", Anchor::BottomLeft, {0, 4}, {180, 70},
                         "0", 60, Fonts::Digits, Palette::Text, 4);
    ctl->txtBest->alignment = TextAlign::Left;
    Image* badge = CreateImage(e, best->transform(), "NewBest", Anchor::TopLeft, {64, -18},
                               {128, 38}, Palette::Pink);
    badge->cornerRadius = 19;
    badge->outlineWidth = 4;
    badge->outlineColor = Palette::Ink;
    badge->raycastTarget = false;
    badge->transform()->SetLocalRotation(-8);
    Label(e, badge->transform(), "Label", Anchor::Stretch, {0, -1}, {0, 0}, "NEW!", 24,
          Fonts::Title, Palette::Text, 3);
    ctl->NewBest = badge->gameObject();
    // Hidden by default, so the badge appears only when the controller decides that the run set a
    // record.
    ctl->NewBest->SetActive(false);

    RectTransform* xp = CreateRect(e, card->transform(), "ExperienceBar", Anchor::Top,
                                   {0, killsY + 112}, {520, 90});
    auto* bar = xp->gameObject()->AddComponent<ExperienceBarController>();
    IconImage(e, xp->transform(), "Star", Icon::Star, Anchor::BottomLeft, {-6, 2}, 70);
    bar->Level = Label(e, xp->transform(), "Level", Anchor::TopLeft, {72, 0}, {240, 40}, "Level 0",
                       32, Fonts::Hud, Palette::Text, 3);
    bar->Level->alignment = TextAlign::Left;
    bar->Experience = Label(e, xp->transform(), "Experience", Anchor::TopRight, {0, 0}, {240, 40},
                            "0", 34, Fonts::Digits, Palette::Yellow, 3);
    bar->Experience->alignment = TextAlign::Right;
    bar->ExperienceBar = CreateBar(e, xp->transform(), "Bar", Anchor::BottomLeft, {62, -6},
                                   {458, 34}, Palette::Yellow);
    // Starts empty, so the bar can fill up from nothing when the result is shown.
    bar->ExperienceBar->fillAmount = 0;
    bar->ExperienceBar->gradientBottom = {1, 0.62f, 0.2f, 1};
    ctl->ExperienceBar = bar;

    // Both containers begin with the story controller's winning caption. Only the story builder
    // keeps a pointer to this label and its image, as it alone has to tell a win from a loss.
    Button* cont =
        LabelButton(e, card->transform(), "btnContinue", Anchor::Bottom, {-54, -32}, {300, 96},
                    ResultContainerControllerStory::WinContinue, Palette::Green, Icon::Count, 40);
    cont->onClick.Add<&ResultContainerController::btnContinue_clicked>(ctl);
    Button* share = IconButton(e, card->transform(), "btnShare", Anchor::Bottom, {156, -34},
                               {92, 92}, Palette::Teal, Icon::Share);
    share->onClick.Add<&ResultContainerController::btnShare_clicked>(ctl);
    return {card, ctl};
}

GameObject* BuildStoryContainer(Engine& e) {
    Common c = BuildContainer<ResultContainerControllerStory>(e, StoryTemplate, {740, 580}, 196);
    // The cast is sound because the template argument above made exactly this type; change one and
    // the other has to follow.
    auto* story = static_cast<ResultContainerControllerStory*>(c.controller);
    story->txtTittle = Ribbon(e, c.card->transform(), "Level Cleared", 500, Palette::Orange);
    // Found by the name given in BuildContainer, and the label below by the name LabelButton uses.
    // The results are used without a check, so renaming either object breaks this function at run
    // time and not when compiling.
    Transform* cont = c.card->transform()->Find("btnContinue");
    story->txtBtnContinue = cont->Find("Label")->gameObject()->GetComponent<Text>();
    // A win is gold with a green way on; a loss is red with an orange retry.
    story->imgTittle = story->txtTittle->transform()->parent()->gameObject()->GetComponent<Image>();
    story->imgBtnContinue = cont->gameObject()->GetComponent<Image>();
    story->WinTitleColor = Palette::Orange;
    story->LoseTitleColor = Palette::Red;
    story->WinButtonColor = Palette::Green;
    story->LoseButtonColor = Palette::Orange;

    RectTransform* row =
        CreateRect(e, c.card->transform(), "Stars", Anchor::Top, {0, 52}, {420, 150});
    auto* stars = row->gameObject()->AddComponent<StarsIndicatorController>();
    // The three images start as empty stars, and this is the sprite an earned one changes to.
    stars->sprStarActive = IconSprite(Icon::Star);
    // The middle star is larger and higher, the outer two are lowered by 30 and tilted opposite
    // ways. All fit the row's height of 150: the middle one ends at 146, the others at 30 + 112 =
    // 142.
    const Vector2 pos[3] = {{-132, 30}, {0, 0}, {132, 30}};
    const float sizes[3] = {112, 146, 112};
    const float tilt[3] = {14, 0, -14};
    for (int i = 0; i < 3; ++i) {
        Image* s = IconImage(e, row->transform(), "Star" + std::to_string(i + 1), Icon::StarEmpty,
                             Anchor::Top, pos[i], sizes[i]);
        s->transform()->SetLocalRotation(tilt[i]);
        // Appended from left to right, so the list's order is the order on screen.
        stars->imgStarsEarned.push_back(s);
    }
    story->StarsIndicator = stars;
    // The template must hand back the root, which is the card's parent, and not the card itself.
    return c.card->transform()->parent()->gameObject();
}

// With no star row, the kills move up from 196 to 98 and the card is 100 lower, which leaves about
// the same gap above the buttons as in the story version.
GameObject* BuildEndlessContainer(Engine& e) {
    Common c = BuildContainer<ResultContainerControllerEndless>(e, EndlessTemplate, {700, 480}, 98);
    Ribbon(e, c.card->transform(), "GAME OVER", 460, Palette::Red);
    return c.card->transform()->parent()->gameObject();
}

GameOverPanelController* BuildGameOverPanel(Engine& e, Transform* canvas) {
    GameObject* root = Dimmer(e, canvas, "GameOverPanel", 0.62f);
    auto* panel = root->AddComponent<GameOverPanelController>();
    // Set before the panel is switched on below, because its container is made from one of these
    // names on waking. The templates must be registered by then, which is why BuildRunHud does
    // that first.
    panel->StoryResultContainer = StoryTemplate;
    panel->EndlessResultContainer = EndlessTemplate;
    // Created active (its container is made when it wakes); the HUD hides it before the first
    // frame.
    root->SetActive(true);
    return panel;
}

} // namespace

// Can be called again on the same engine: a name that is already registered is skipped, so
// building a second HUD does not register the templates twice.
void RegisterHudTemplates(Engine& e) {
    if (!e.HasTemplate(StoryTemplate))
        e.RegisterTemplate(StoryTemplate, &BuildStoryContainer);
    if (!e.HasTemplate(EndlessTemplate))
        e.RegisterTemplate(EndlessTemplate, &BuildEndlessContainer);
}

// Returns the record by value, but its members point at objects in the scene, so they are good
// only as long as the canvas is.
RunHud BuildRunHud(Engine& e, const RunHudOptions& options) {
    RegisterHudTemplates(e);
    RunHud hud;
    hud.canvas = CreateCanvas(e, "HUD", options.sortingOrder);
    // The whole screen when the world is drawn over the letterbox bars, else the viewport.
    hud.canvas->gameObject()->AddComponent<CanvasFitToCamera>();
    GameObject* root = hud.canvas->gameObject();
    // The tag is the controller's own constant, so the HUD root can be found by it without a
    // pointer.
    root->SetTag(std::string(UIController::TAG));
    hud.controller = root->AddComponent<UIController>();
    hud.buttons = root->AddComponent<UIButtonEvents>();
    UIController* c = hud.controller;

    // Holds the in-run widgets apart from the popups, so they can be switched off as one while a
    // popup stays up. Only this part keeps to the safe area; the dimmers and the red edge cover
    // the full canvas.
    RectTransform* gameUI = CreateRect(e, root->transform(), "GameUI", Anchor::Stretch, {}, {0, 0});
    gameUI->fitSafeArea = true;
    hud.gameUI = gameUI->gameObject();
    Transform* ui = gameUI->transform();
    // The life bar comes first because the low health warning on the next line looks for it.
    BuildTopLeft(e, ui, hud);
    BuildLowHealthWarning(e, root->transform(), ui, hud);
    BuildTopCentre(e, ui, hud, c);
    BuildTopRight(e, ui, hud, c);
    BuildControls(e, ui, hud, c);

    hud.announcement = BuildAnnouncement(e, root->transform());
    hud.continuePopup = BuildContinuePopup(e, root->transform());
    // Built before the coin popup, whose ResultBehindPopup component needs a pointer to this panel
    // two lines down.
    c->GameOverPanel = BuildGameOverPanel(e, root->transform());
    c->CollectCoinsPanel = BuildCollectCoins(e, root->transform());
    c->CollectCoinsPanel->gameObject()->AddComponent<ResultBehindPopup>()->panel = c->GameOverPanel;
    c->SharePanel = BuildSharePanel(e, root->transform());
    hud.soundSettings = BuildSoundSettings(e, root->transform());
    c->PausePanel = BuildPausePanel(e, root->transform(), c, hud.soundSettings);
    // The sound popup opens from the pause panel, so it is drawn over it.
    hud.soundSettings->transform()->SetParent(nullptr, false);
    // It had to exist before the pause panel, whose handlers capture it, which would leave it
    // underneath. Rejoining the canvas puts it last among the children.
    hud.soundSettings->transform()->SetParent(root->transform(), false);
    return hud;
}

// Separate from building, so a HUD can exist before there is a run to show. The event lines add
// subscriptions instead of replacing them, so this belongs to the start of a run, once for each
// pair of controller and HUD.
void WireRunHud(GameController& gc, const RunHud& hud) {
    gc.GameUI = hud.gameUI;
    gc.UIEvents = hud.buttons;
    gc.uiController = hud.controller;
    gc.healthBar = hud.lifeBar;
    // The controller wants the object and not the component, so a missing popup has to be caught
    // here before gameObject() is called. The counters below are optional in the same way.
    gc.continuePopup = hud.continuePopup ? hud.continuePopup->gameObject() : nullptr;
    if (hud.brains)
        gc.OnBrainPickedUp.Add<&Counter::UpdateCounter>(hud.brains);
    if (hud.experience)
        gc.OnExperienceChanged.Add<&Counter::UpdateCounter>(hud.experience);
    if (hud.level)
        gc.OnLevelChanged.Add<&Counter::UpdateCounter>(hud.level);
}

// A bar that lives in the world and moves with its parent, made of two shapes instead of canvas
// images. The position is local to the parent, and the size is that of the fill; the dark track
// comes out a little larger.
HealthBar* BuildWorldHealthBar(Engine& e, Transform* parent, IHealthEvents* player,
                               Vector2 position, Vector2 size) {
    GameObject* root = e.CreateObject("HealthBar", parent);
    root->transform()->SetLocalPosition(position);
    const float r = size.y * 0.5f;
    auto* track = root->AddComponent<ShapeRenderer>();
    track->sortingLayer = SortingLayer::Foreground;
    // Both dimensions grow by 0.3 of the height, so the rim is equally thick all round. A fill of
    // 2 by 0.4 gets a track of 2.12 by 0.52, a rim of 0.06 on each side, and corner radii of 0.2
    // and 0.26 that stay concentric.
    track->AddRoundedBox({0, 0}, {size.x + size.y * 0.3f, size.y * 1.3f}, r * 1.3f,
                         Paint::Solid(Palette::Ink));
    GameObject* fillGo = e.CreateObject("Fill", root->transform());
    // The object's origin moves to the bar's left end, and the box below is drawn half a width to
    // the right of it. For a width of 2 the fill covers -1 to 1 at full scale and -1 to 0 at half;
    // drawn around its own centre, it would shrink from both ends.
    fillGo->transform()->SetLocalPosition({-size.x * 0.5f, 0, 0});
    auto* fill = fillGo->AddComponent<ShapeRenderer>();
    fill->sortingLayer = SortingLayer::Foreground;
    // Both shapes share a layer, so the order is what keeps the fill in front of the track.
    fill->sortingOrder = 1;
    // Drawn from the bar's left end, so scaling the object shortens it towards the left.
    fill->AddRoundedBox({size.x * 0.5f, 0}, size, r, Paint::Solid(Color::white()));
    auto* bar = root->AddComponent<HealthBar>();
    bar->Player = player;
    bar->Fill = fill;
    return bar;
}

} // namespace game::hud
