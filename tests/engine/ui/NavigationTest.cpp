/*
 * Drives keyboard and controller focus, and the action mapping behind it, through whole engine
 * frames. Input is set on the engine's Input and takes effect when a frame runs, so a key press is
 * two frames, one down and one up. The navigation tests share a menu whose button positions decide
 * where the arrows lead. The controls tests load the shipped mapping, lay a player's remap from
 * the data folder over it, and check what is replaced, what is kept and what survives saving.
 * Rejected mappings have to leave the previous one untouched.
 */
#include "engine/Data.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// A menu: three buttons in a row, a slider under them, and a back button at the bottom.
struct Menu {
    // Owns the engine that the pointers below point into, so they are valid just as long as the
    // Menu is.
    gmtest::UiFixture f;
    Canvas* canvas;
    Button* a;
    Button* b;
    Button* c;
    Slider* volume;
    Button* back;
    Menu() {
        canvas = CreateCanvas(f.e(), "Menu");
        // Navigation is opt-in per canvas; the HUD canvas further down leaves it unset and expects
        // arrows to do nothing.
        canvas->navigation = true;
        Transform* r = canvas->transform();
        a = CreateButton(f.e(), r, "A", Anchor::Center, {-300, -150}, {220, 90}, "Jugar",
                         Theme::Green);
        b = CreateButton(f.e(), r, "B", Anchor::Center, {0, -150}, {220, 90}, "Tienda",
                         Theme::Orange);
        c = CreateButton(f.e(), r, "C", Anchor::Center, {300, -150}, {220, 90}, "Ruleta",
                         Theme::Purple);
        volume = CreateSlider(f.e(), r, "Volume", Anchor::Center, {0, 0}, {500, 60}, Theme::Yellow);
        back = CreateButton(f.e(), r, "Back", Anchor::Center, {0, 150}, {220, 90}, "Volver",
                            Theme::Red);
        // Runs one frame so the widgets are laid out before a test asks for a neighbour by
        // position.
        f.h.Frame();
    }
};

} // namespace

TEST(UiNavigation, ArrowsMoveFocusByPositionAndEnterClicks) {
    Menu m;
    // The logs hook into the buttons' events, so they must exist before the first press they are
    // to count.
    gmtest::ButtonLog shop(m.b), back(m.back);
    EXPECT_EQ(m.f.ui->focused(), nullptr);
    m.f.Press(Key::Right); // nothing focused yet: the top-left one
    EXPECT_EQ(m.f.ui->focused(), m.a);
    EXPECT_TRUE(m.f.ui->focusVisible());
    m.f.Press(Key::Right);
    EXPECT_EQ(m.f.ui->focused(), m.b);
    m.f.Press(Key::Enter);
    // Enter goes through the whole button cycle, so each of the three events is expected exactly
    // once.
    EXPECT_EQ(shop.click, 1);
    EXPECT_EQ(shop.press, 1);
    EXPECT_EQ(shop.release, 1);
    // Down to the slider; left / right change its value instead of moving on.
    m.f.Press(Key::Down);
    EXPECT_EQ(m.f.ui->focused(), m.volume);
    // Starts mid-range so that a step has room to show: one press of Right adds 0.1, giving 0.6.
    m.volume->SetValue(0.5f);
    m.f.Press(Key::Right);
    EXPECT_NEAR(m.volume->value(), 0.6f, 1e-4f);
    EXPECT_EQ(m.f.ui->focused(), m.volume);
    m.f.Press(Key::Down);
    EXPECT_EQ(m.f.ui->focused(), m.back);
    m.f.Press(Key::Down); // nothing further down: stays
    EXPECT_EQ(m.f.ui->focused(), m.back);
    // The controller: d-pad up, A submits.
    m.f.in().SetPadButton(PadButton::DPadUp, true);
    // Down and up need a frame each, as in Press(); setting both before one frame would leave the
    // button up by the time the frame ran.
    m.f.h.Frame();
    m.f.in().SetPadButton(PadButton::DPadUp, false);
    m.f.h.Frame();
    EXPECT_EQ(m.f.ui->focused(), m.volume);
    m.f.Press(Key::Down);
    m.f.in().SetPadButton(PadButton::A, true);
    m.f.h.Frame();
    m.f.in().SetPadButton(PadButton::A, false);
    m.f.h.Frame();
    EXPECT_EQ(back.click, 1);
    // Disabled buttons are skipped.
    m.b->interactable = false;
    // The first Up goes from the back button to the slider, the second to the row above. B is
    // straight above the slider, so it would be the natural target if disabled buttons still
    // counted. Which of its neighbours gets the focus is left open.
    m.f.Press(Key::Up);
    m.f.Press(Key::Up);
    EXPECT_NE(m.f.ui->focused(), m.b);
}

TEST(UiNavigation, HeldDirectionRepeatsAndTabCyclesInReadingOrder) {
    Menu m;
    // Tab order is A, B, C, slider, back: rows from top to bottom, left to right within a row. The
    // sixth press returns to A.
    m.f.Press(Key::Tab);
    EXPECT_EQ(m.f.ui->focused(), m.a);
    m.f.Press(Key::Tab);
    m.f.Press(Key::Tab);
    EXPECT_EQ(m.f.ui->focused(), m.c);
    m.f.Press(Key::Tab);
    EXPECT_EQ(m.f.ui->focused(), m.volume);
    m.f.Press(Key::Tab);
    m.f.Press(Key::Tab); // wraps
    EXPECT_EQ(m.f.ui->focused(), m.a);

    // Holding left on the slider steps once, then repeats after the delay.
    m.f.ui->SetFocus(m.volume, true);
    // Starts at the top of the range to leave room for several steps down of 0.1.
    m.volume->SetValue(1.0f);
    m.f.in().SetKey(Key::Left, true);
    m.f.h.Frame();
    EXPECT_NEAR(m.volume->value(), 0.9f, 1e-4f);
    m.f.h.Seconds(0.3); // before the repeat delay (0.4 s)
    EXPECT_NEAR(m.volume->value(), 0.9f, 1e-4f);
    m.f.h.Seconds(0.4); // 0.4 s + ~2.5 intervals of 0.12 s
    // The key has now been down for about 0.7 s. Repeats near 0.4, 0.52 and 0.64 s would bring 0.9
    // down to about 0.6; the loose bound asks for at least two of them, so frame timing cannot
    // upset the test.
    EXPECT_LT(m.volume->value(), 0.75f);
    m.f.in().SetKey(Key::Left, false);
    m.f.h.Frame();
}

TEST(UiNavigation, ModalPopupKeepsTheFocusInsideAndHudCanvasesDoNotNavigate) {
    Menu m;
    // Puts the focus behind the popup on purpose, to see that opening it does not leave navigation
    // among the covered buttons.
    m.f.ui->SetFocus(m.a, true);
    Panel* popup = CreatePopup(m.f.e(), m.canvas->transform(), "Confirm", {500, 320}, "¿Salir?");
    // The popup's content lives in a child named "Card"; the buttons go there so that they count
    // as inside the popup.
    Transform* card = popup->transform()->Find("Card");
    Button* yes = CreateButton(m.f.e(), card, "Yes", Anchor::Bottom, {-110, -30}, {180, 80}, "Sí",
                               Theme::Green);
    Button* no =
        CreateButton(m.f.e(), card, "No", Anchor::Bottom, {110, -30}, {180, 80}, "No", Theme::Red);
    popup->ShowImmediate();
    m.f.h.Frame();
    m.f.Press(Key::Right); // the focused button is outside the popup: focus moves into it
    EXPECT_EQ(m.f.ui->focused(), yes);
    m.f.Press(Key::Right);
    EXPECT_EQ(m.f.ui->focused(), no);
    m.f.Press(Key::Up); // nothing above inside the popup
    // The slider and the button row still exist in the menu, but the modal popup keeps them out of
    // reach.
    EXPECT_EQ(m.f.ui->focused(), no);

    // A HUD canvas (navigation off) ignores arrows.
    gmtest::UiFixture f;
    Canvas* hud = CreateCanvas(f.e(), "HUD");
    Button* fire = CreateButton(f.e(), hud->transform(), "Fire", Anchor::Center, {}, {100, 100},
                                "F", Theme::Red);
    f.h.Frame();
    f.Press(Key::Right);
    // With nothing focused, Enter has no button to press and must not pick one.
    f.Press(Key::Enter);
    EXPECT_EQ(f.ui->focused(), nullptr);
    EXPECT_FALSE(fire->focused());
}

TEST(UiControls, ShippedMappingLoadsAndPlayerRemapOverridesIt) {
    gmtest::UiFixture f;
    f.ui->LoadControls();
    const ControlAction* fire = f.ui->controls().Get("fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->keys, (std::vector<Key>{Key::Space, Key::J}));
    ASSERT_NE(f.ui->controls().Get("airstrike"), nullptr);
    EXPECT_EQ(f.ui->controls().Get("left")->stick, StickDir::Left);

    // The player's remap in the data folder replaces "fire" only; buttons follow it.
    ASSERT_TRUE(Files::WriteAtomic(f.h.dataDir() / "controls.json",
                                   R"({"version": 1, "actions": {"fire": {"keys": ["F"]}}})"));
    f.ui->LoadControls();
    // The action is fetched again after the reload instead of through the earlier pointer. The new
    // key list replaces the old one and is not merged with it: Space and J are gone.
    EXPECT_EQ(f.ui->controls().Get("fire")->keys, std::vector<Key>{Key::F});
    // "left" is not named in the remap, so its shipped keys stay.
    EXPECT_EQ(f.ui->controls().Get("left")->keys, (std::vector<Key>{Key::Left, Key::A}));
    Canvas* hud = CreateCanvas(f.e(), "HUD");
    Button* b = CreateButton(f.e(), hud->transform(), "Fire", Anchor::Center, {}, {100, 100}, "F",
                             Theme::Red);
    // The button is tied to the action and not to a key, which is why the remap reaches it: Space
    // no longer holds it, F does.
    b->SetAction("fire");
    f.Key(Key::Space, true);
    EXPECT_FALSE(b->held());
    f.Key(Key::Space, false);
    f.Key(Key::F, true);
    EXPECT_TRUE(b->held());
    f.Key(Key::F, false);

    // Saving writes a file the loader reads back to the same mapping.
    Controls c = f.ui->controls();
    c.BindKeys("airstrike", {Key::Q});
    ASSERT_TRUE(c.Save(f.h.dataDir() / "saved.json"));
    Controls back;
    back.Load(f.h.dataDir() / "saved.json", true);
    EXPECT_EQ(back.Get("airstrike")->keys, std::vector<Key>{Key::Q});
    EXPECT_EQ(back.Get("fire")->keys, std::vector<Key>{Key::F});
    EXPECT_EQ(back.Get("left")->pads, std::vector<PadButton>{PadButton::DPadLeft});
}

TEST(UiControls, OnScreenButtonsArePlacedByTheMappingAndKeptByAKeysOnlyRemap) {
    gmtest::UiFixture f;
    f.ui->LoadControls();
    // Copied by value, so it still holds the shipped place after the second LoadControls() and can
    // be compared with the new one.
    const ButtonPlace shippedFire = f.ui->controls().Get("fire")->button;
    ASSERT_TRUE(shippedFire.set);
    EXPECT_EQ(shippedFire.corner, ButtonCorner::BottomRight);
    ASSERT_TRUE(Files::WriteAtomic(f.h.dataDir() / "controls.json",
                                   R"({"version": 1, "actions": {"fire": {"keys": ["F"]},
            "left": {"keys": ["Left"], "button": {"corner": "bottomRight", "x": 300, "y": 40,
                                                  "size": 120}}},
            "touch": {"spacingMm": 10}})"));
    f.ui->LoadControls();
    const Controls& c = f.ui->controls();
    EXPECT_EQ(c.Get("fire")->button.x, shippedFire.x) << "a keys-only remap keeps the button";
    EXPECT_EQ(c.Get("fire")->button.size, shippedFire.size);
    const ButtonPlace left = c.Get("left")->button;
    EXPECT_EQ(left.corner, ButtonCorner::BottomRight);
    EXPECT_EQ(left.x, 300);
    EXPECT_EQ(left.y, 40);
    EXPECT_EQ(left.size, 120);
    // Sections merge field by field: the remap's "touch" names the spacing alone, so idleAlpha
    // below keeps its value.
    EXPECT_EQ(c.spacingMm, 10);
    EXPECT_EQ(c.idleAlpha, 0.35f) << "not named: unchanged";
    // Saved and read back, the places and the rules survive.
    ASSERT_TRUE(c.Save(f.h.dataDir() / "saved.json"));
    Controls back;
    back.Load(f.h.dataDir() / "saved.json", true);
    EXPECT_EQ(back.Get("left")->button.x, 300);
    EXPECT_EQ(back.Get("fire")->button.size, shippedFire.size);
    EXPECT_EQ(back.spacingMm, 10);
}

// Each row is a mapping that Parse() must refuse, paired with text its error has to contain. They
// cover unknown names, wrong types, unknown fields, values out of range, a wrong version and JSON
// that is cut short. The row binding "A" to fire clashes with a key that a new Controls already
// has on another action.
TEST(UiControls, BadMappingsNameTheFileAndKeyAndChangeNothing) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"version": 1, "actions": {"fire": {"keys": ["Spacebar"]}}})", "actions.fire.keys[0]"},
        {R"({"version": 1, "actions": {"fire": {"keys": ["Space"], "pad": ["Z"]}}})",
         "unknown pad button"},
        {R"({"version": 1, "actions": {"fire": {"keys": "Space"}}})", "actions.fire.keys"},
        {R"({"version": 1, "actions": {"fire": {"keys": [], "hold": true}}})", "hold"},
        {R"({"version": 1, "actions": {"fire": {"keys": ["A"]}}})", "\"A\" is bound to both"},
        {R"({"version": 1, "actions": {"left": {"keys": ["Left"], "stick": "diagonal"}}})",
         "stick"},
        {R"({"version": 1, "navigation": {"repeatDelay": 9}})", "navigation.repeatDelay"},
        {R"({"version": 1, "actions": {"fire": {"keys": ["Space"], "button": {"corner": "top",
            "x": 1, "y": 1, "size": 100}}}})",
         "actions.fire.button.corner"},
        {R"({"version": 1, "actions": {"fire": {"keys": ["Space"], "button": {"corner":
            "bottomLeft", "x": 1, "y": 1, "size": 5}}}})",
         "actions.fire.button.size"},
        {R"({"version": 1, "touch": {"idleAlpha": 2}})", "touch.idleAlpha"},
        {R"({"version": 2})", "version"},
        {R"({"version": 1, "actions": {}, "extra": 1})", "extra"},
        {R"({"version": 1, "actions": {"fire": )", "controls.json"},
    };
    for (const Case& c : cases) {
        Controls controls;
        // The JSON form serves as a snapshot of the whole mapping. Some rows have a valid part
        // before the bad one, such as good keys followed by an unknown pad button, and that part
        // must not stick either.
        const std::string before = controls.ToJson();
        try {
            controls.Parse(c.json, "controls.json", false);
            // Reached just when Parse() did not throw, which means a bad mapping was accepted.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("controls.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        EXPECT_EQ(controls.ToJson(), before) << c.json;
    }
}
