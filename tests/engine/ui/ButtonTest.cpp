#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;
using gmtest::ButtonLog;

namespace {

struct Hud {
    gmtest::UiFixture f;
    Canvas* canvas;
    Button* left;
    Button* right;
    Button* fire;
    Hud() {
        canvas = CreateCanvas(f.e(), "HUD");
        left = CreateButton(f.e(), canvas->transform(), "Left", Anchor::BottomLeft, {40, -40},
                            {150, 150}, "<", Theme::Teal);
        right = CreateButton(f.e(), canvas->transform(), "Right", Anchor::BottomLeft, {210, -40},
                             {150, 150}, ">", Theme::Teal);
        fire = CreateButton(f.e(), canvas->transform(), "Fire", Anchor::BottomRight, {-40, -40},
                            {170, 170}, "FIRE", Theme::Red);
        left->SetAction("left");
        right->SetAction("right");
        fire->SetAction("fire");
        f.ui->Layout();
    }
};

} // namespace

TEST(UiButton, MousePressReleaseAndClick) {
    Hud hud;
    ButtonLog log(hud.fire);
    const Vector2 c = gmtest::UiFixture::Center(hud.fire);
    hud.f.Down(Input::MouseFinger, c);
    EXPECT_EQ(log.press, 1);
    EXPECT_TRUE(hud.fire->held());
    EXPECT_TRUE(hud.fire->shownPressed());
    EXPECT_TRUE(hud.f.ui->IsPointerOverUI(Input::MouseFinger));
    hud.f.Up(Input::MouseFinger, c);
    EXPECT_EQ(log.release, 1);
    EXPECT_EQ(log.click, 1);
    EXPECT_FALSE(hud.fire->held());

    // Let go elsewhere: released, no click; moving back over before letting go clicks.
    hud.f.Down(Input::MouseFinger, c);
    hud.f.Move(Input::MouseFinger, {640, 100});
    EXPECT_TRUE(hud.fire->held());
    EXPECT_FALSE(hud.fire->shownPressed()); // off the button: shown released, still held
    hud.f.Up(Input::MouseFinger, {640, 100});
    EXPECT_EQ(log.press, 2);
    EXPECT_EQ(log.release, 2);
    EXPECT_EQ(log.click, 1);

    // A tap that goes down and up between two frames still presses, releases and clicks.
    hud.f.in().PointerDown(Input::MouseFinger, c);
    hud.f.in().PointerUp(Input::MouseFinger, c);
    hud.f.h.Frame();
    EXPECT_EQ(log.press, 3);
    EXPECT_EQ(log.click, 2);

    // Disabled: nothing, and the pointer is still caught by the UI.
    hud.fire->interactable = false;
    hud.f.Down(Input::MouseFinger, c);
    EXPECT_TRUE(hud.f.ui->IsPointerOverUI(Input::MouseFinger));
    hud.f.Up(Input::MouseFinger, c);
    EXPECT_EQ(log.press, 3);
    EXPECT_EQ(log.click, 2);
    // Empty space is not UI.
    hud.f.Down(Input::MouseFinger, {640, 300});
    EXPECT_FALSE(hud.f.ui->IsPointerOverUI(Input::MouseFinger));
    hud.f.Up(Input::MouseFinger, {640, 300});
}

TEST(UiButton, TwoFingersHoldTwoButtonsAtOnce) {
    Hud hud;
    ButtonLog left(hud.left), fire(hud.fire);
    hud.f.Down(1, gmtest::UiFixture::Center(hud.left));
    // Fire while left is held; both are held, each got one press.
    hud.f.Down(2, gmtest::UiFixture::Center(hud.fire));
    EXPECT_TRUE(hud.left->held());
    EXPECT_TRUE(hud.fire->held());
    EXPECT_EQ(left.press, 1);
    EXPECT_EQ(fire.press, 1);
    // Left's finger moving a little keeps it held; fire lets go.
    hud.f.Move(1, gmtest::UiFixture::Center(hud.left) + Vector2{6, -4});
    hud.f.Up(2, gmtest::UiFixture::Center(hud.fire));
    EXPECT_TRUE(hud.left->held());
    EXPECT_EQ(left.release, 0);
    EXPECT_EQ(fire.release, 1);
    EXPECT_EQ(fire.click, 1);
    // Fire again with a third finger, both down in the same frame as left's release.
    hud.f.in().PointerDown(3, gmtest::UiFixture::Center(hud.fire));
    hud.f.in().PointerUp(1, gmtest::UiFixture::Center(hud.left));
    hud.f.h.Frame();
    EXPECT_FALSE(hud.left->held());
    EXPECT_TRUE(hud.fire->held());
    EXPECT_EQ(left.release, 1);
    EXPECT_EQ(fire.press, 2);
    // Focus lost: every pointer is cancelled: released without a click.
    hud.f.in().ReleaseAll();
    hud.f.h.Frame();
    EXPECT_FALSE(hud.fire->held());
    EXPECT_EQ(fire.release, 2);
    EXPECT_EQ(fire.click, 1);
}

TEST(UiButton, TwoFingersOnOneButtonGiveOnePressAndOneRelease) {
    Hud hud;
    ButtonLog fire(hud.fire);
    const Vector2 c = gmtest::UiFixture::Center(hud.fire);
    hud.f.Down(1, c);
    hud.f.Down(2, c + Vector2{10, 10});
    hud.f.Up(1, c);
    EXPECT_TRUE(hud.fire->held());
    EXPECT_EQ(fire.press, 1);
    EXPECT_EQ(fire.release, 0);
    EXPECT_EQ(fire.click, 1);
    hud.f.Up(2, c);
    EXPECT_EQ(fire.release, 1);
    EXPECT_EQ(fire.click, 2);
}

TEST(UiButton, MappedKeysHoldTheirButtonsTogetherWithTouches) {
    Hud hud;
    ButtonLog left(hud.left), fire(hud.fire), right(hud.right);
    hud.f.Key(Key::A, true); // left
    hud.f.Key(Key::Space, true);
    EXPECT_TRUE(hud.left->held());
    EXPECT_TRUE(hud.fire->held());
    EXPECT_TRUE(hud.fire->shownPressed());
    // A touch on fire while the key holds it: still one press; held until both let go.
    hud.f.Down(1, gmtest::UiFixture::Center(hud.fire));
    hud.f.Key(Key::Space, false);
    EXPECT_TRUE(hud.fire->held());
    EXPECT_EQ(fire.press, 1);
    hud.f.Up(1, gmtest::UiFixture::Center(hud.fire));
    EXPECT_EQ(fire.release, 1);
    EXPECT_EQ(fire.click, 2); // one for the key, one for the touch
    hud.f.Key(Key::A, false);
    EXPECT_EQ(left.release, 1);
    // The arrow and the controller work the same way.
    hud.f.Key(Key::Right, true);
    EXPECT_TRUE(hud.right->held());
    hud.f.Key(Key::Right, false);
    hud.f.in().SetPadButton(PadButton::RightShoulder, true);
    hud.f.h.Frame();
    EXPECT_TRUE(hud.fire->held());
    hud.f.in().SetPadButton(PadButton::RightShoulder, false);
    hud.f.h.Frame();
    EXPECT_FALSE(hud.fire->held());
    hud.f.in().SetPadStick({-0.9f, 0});
    hud.f.h.Frame();
    EXPECT_TRUE(hud.left->held());
    hud.f.in().SetPadStick({0, 0});
    hud.f.h.Frame();
    EXPECT_FALSE(hud.left->held());
    EXPECT_EQ(right.press, 1);
    EXPECT_EQ(right.release, 1);
}

TEST(UiButton, HiddenOrDisabledWhileHeldIsReleasedWithoutClick) {
    Hud hud;
    ButtonLog left(hud.left), fire(hud.fire);
    hud.f.Down(1, gmtest::UiFixture::Center(hud.left));
    hud.f.Key(Key::J, true);
    hud.left->gameObject()->SetActive(false);
    EXPECT_EQ(left.release, 1);
    hud.fire->interactable = false;
    hud.f.h.Frame();
    EXPECT_FALSE(hud.fire->held());
    EXPECT_EQ(fire.release, 1);
    EXPECT_EQ(fire.click, 0);
    // The lost pointer and the key going up afterwards raise nothing more.
    hud.f.Up(1, {0, 0});
    hud.f.Key(Key::J, false);
    EXPECT_EQ(left.release, 1);
    EXPECT_EQ(fire.release, 1);
    EXPECT_EQ(left.click + fire.click, 0);
}

TEST(UiButton, LongPressFiresOnceAfterItsTime) {
    Hud hud;
    int longs = 0;
    hud.fire->longPressSeconds = 0.5f;
    hud.fire->onLongPress.Add([&] { ++longs; });
    hud.f.Down(1, gmtest::UiFixture::Center(hud.fire));
    hud.f.h.Seconds(0.4);
    EXPECT_EQ(longs, 0);
    hud.f.h.Seconds(0.3);
    EXPECT_EQ(longs, 1);
    EXPECT_GT(hud.fire->heldSeconds(), 0.6f);
    hud.f.h.Seconds(1.0);
    EXPECT_EQ(longs, 1);
    hud.f.Up(1, gmtest::UiFixture::Center(hud.fire));
    EXPECT_EQ(hud.fire->heldSeconds(), 0.0f);
}

TEST(UiPopup, ModalPanelBlocksEverythingOutsideIt) {
    Hud hud;
    ButtonLog fire(hud.fire);
    Panel* popup = CreatePopup(hud.f.e(), hud.canvas->transform(), "Pause", {600, 400}, "Pausa");
    Transform* card = popup->transform()->Find("Card");
    Button* resume = CreateButton(hud.f.e(), card, "Resume", Anchor::Bottom, {0, -40}, {260, 90},
                                  "Seguir", Theme::Green);
    ButtonLog res(resume);
    int outside = 0;
    popup->onPressOutside.Add([&] { ++outside; });
    popup->Show();
    hud.f.h.Frame();
    EXPECT_TRUE(popup->visible());
    EXPECT_EQ(hud.f.ui->topModal(), popup);

    // The HUD button below the dimmer, by touch and by its key: nothing.
    hud.f.Tap(gmtest::UiFixture::Center(hud.fire), 1);
    hud.f.Press(Key::Space);
    EXPECT_EQ(fire.press, 0);
    EXPECT_TRUE(hud.f.ui->HitsUI(gmtest::UiFixture::Center(hud.fire)));
    // The popup's own button works.
    hud.f.h.Seconds(0.5); // let it pop in
    hud.f.Tap(gmtest::UiFixture::Center(resume), 1);
    EXPECT_EQ(res.click, 1);

    // A modal without a dimmer still swallows presses outside it.
    popup->GetComponent<Image>()->raycastTarget = false;
    hud.f.Tap(gmtest::UiFixture::Center(hud.fire), 2);
    EXPECT_EQ(fire.press, 0);
    EXPECT_EQ(outside, 1); // the first tap landed on the dimmer, which is the panel itself

    // Holding fire when the popup opens: released (no click) and blocked until it closes.
    popup->Hide();
    hud.f.h.Seconds(0.5);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    hud.f.Key(Key::Space, true);
    EXPECT_EQ(fire.press, 1);
    popup->Show();
    hud.f.h.Frame();
    hud.f.h.Frame();
    EXPECT_FALSE(hud.fire->held());
    EXPECT_EQ(fire.release, 1);
    EXPECT_EQ(fire.click, 0);
    hud.f.Key(Key::Space, false);
    popup->HideImmediate();
    hud.f.Tap(gmtest::UiFixture::Center(hud.fire), 3);
    EXPECT_EQ(fire.click, 1);
}
