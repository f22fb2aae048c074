// The HUD in a game scene: its buttons reach the player and the air strike through the run
// controller's wiring, with fingers and with the keys of controls.json; the counters and the
// combo follow the run; the back key pauses and resumes.
#include "tests/game/hud/HudRig.h"

#include "engine/render/Animator.h"
#include "game/hud/AmmoCounter.h"
#include "game/hud/AnimatedCounter.h"
#include "game/hud/ComboScript.h"
#include "game/hud/Counter.h"
#include "game/hud/CounterMultiplexer.h"
#include "game/hud/FillImage.h"
#include "game/popups/GameOverPanelController.h"
#include "game/popups/PausePanel.h"

#include <gtest/gtest.h>

using namespace hudtest;
using engine::Input;
using engine::Key;
using Lines = std::vector<std::string>;

namespace {

// The pick-up button as the player's one behaves: enabled while a case is within reach.
struct CaseInReach : engine::Component, IPickButton {
    // Starts false, so presses are refused until an event with activated set arrives.
    bool enabled = false;
    void UpdateButton(Sender, const PickupButtonChangeEventArgs& e) override {
        enabled = e.activated;
    }
    bool IsEnabled() const override { return enabled; }
};

// Must be called after the rig is built, because it needs the finished HUD and player. The button
// is attached in two places: the controller asks it whether a press may pass, and the player's
// event keeps its state current.
HudRig& WithPickButton(HudRig& rig) {
    auto* pick = rig.hud.pickupButton->AddComponent<CaseInReach>();
    rig.hud.controller->PickupButton = pick;
    // The run controller wired the player's pick-up event at its start; this button came later.
    rig.player->pickupChanged.Add<&CaseInReach::UpdateButton>(pick);
    return rig;
}

} // namespace

TEST(HudButtons, EachButtonReachesItsListenerWithPressAndRelease) {
    HudRig rig;
    // A tap needs an active object to land on, so the air strike button is switched on whatever
    // state the HUD starts it in.
    rig.hud.airStrike->gameObject()->SetActive(true);
    const std::pair<engine::ui::Button*, Lines> cases[] = {
        {rig.hud.left, {"MoveLeft 1", "MoveLeft 0"}},
        {rig.hud.right, {"MoveRight 1", "MoveRight 0"}},
        {rig.hud.fire, {"Fire 1", "Fire 0"}},
        // The air strike has a press only.
        {rig.hud.airStrike, {"AirStrike 1"}},
    };
    for (const auto& [button, expected] : cases) {
        rig.Tap(button);
        // Take empties the journal, so every case is compared with its own lines and a stray line
        // from one button would show up in the next comparison.
        EXPECT_EQ(rig.log.Take(), expected) << button->gameObject()->name();
    }
}

// Two keys lead to each action. A key goes down for one frame and up in the next, so it should
// leave the same pair of lines as a finger's tap.
TEST(HudButtons, KeysOfTheMappingHoldTheButtons) {
    HudRig rig;
    const std::pair<Key, Lines> cases[] = {
        {Key::Left, {"MoveLeft 1", "MoveLeft 0"}},    {Key::A, {"MoveLeft 1", "MoveLeft 0"}},
        {Key::Right, {"MoveRight 1", "MoveRight 0"}}, {Key::D, {"MoveRight 1", "MoveRight 0"}},
        {Key::Space, {"Fire 1", "Fire 0"}},           {Key::J, {"Fire 1", "Fire 0"}},
    };
    for (const auto& [key, expected] : cases) {
        rig.Press(key);
        EXPECT_EQ(rig.log.Take(), expected) << engine::KeyName(key);
    }
}

// Fingers 1 and 2 are tracked separately. Releasing finger 2 twice must not let go of the button
// held by finger 1, so MoveLeft 0 comes last in the journal.
TEST(HudButtons, FireWhileAnotherFingerHoldsLeft) {
    HudRig rig;
    rig.Down(rig.hud.left, 1);
    rig.Tap(rig.hud.fire, 2);
    rig.Tap(rig.hud.fire, 2);
    EXPECT_TRUE(rig.hud.left->held());
    rig.Up(rig.hud.left, 1);
    EXPECT_EQ(rig.log.Take(),
              (Lines{"MoveLeft 1", "Fire 1", "Fire 0", "Fire 1", "Fire 0", "MoveLeft 0"}));
}

TEST(HudButtons, PickupPressGoesThroughOnlyWhileACaseIsInReach) {
    HudRig rig;
    WithPickButton(rig);
    rig.Tap(rig.hud.pickup);
    // Disabled: the press is swallowed, the release still goes out.
    EXPECT_EQ(rig.log.Take(), (Lines{"PickItem 0"}));
    // Raising the event by hand stands for the player walking up to a case. It flips the enabled
    // flag, after which the same tap also delivers its press.
    rig.player->pickupChanged.Raise(rig.player, PickupButtonChangeEventArgs(true));
    rig.Tap(rig.hud.pickup);
    EXPECT_EQ(rig.log.Take(), (Lines{"PickItem 1", "PickItem 0"}));
}

// A null PickupButton counts as disabled: the press is dropped without a dereference, while the
// release still passes.
TEST(HudButtons, WithoutAPickButtonThePickupPressRaisesNothing) {
    HudRig rig;
    ASSERT_EQ(rig.hud.controller->PickupButton, nullptr);
    rig.Tap(rig.hud.pickup);
    EXPECT_EQ(rig.log.Take(), (Lines{"PickItem 0"}));
}

TEST(HudButtons, GoingToTheBackgroundReleasesFireLeftAndRight) {
    HudRig rig;
    // One control is held by key and the other by finger, so the release has to cover both kinds
    // of input. The two press lines are then discarded.
    rig.Key(Key::Space, true);
    rig.Down(rig.hud.right, 3);
    rig.log.Take();
    rig.e().SetApplicationPaused(true);
    const Lines released = rig.log.Take();
    // The size must be asserted before the first three entries are read. More releases may follow
    // them, so the total isn't fixed.
    ASSERT_GE(released.size(), 3u);
    // MoveLeft 0 is expected although left was never pressed: the three releases go out in this
    // order regardless of what was held.
    EXPECT_EQ((Lines{released[0], released[1], released[2]}),
              (Lines{"Fire 0", "MoveLeft 0", "MoveRight 0"}));
    rig.e().SetApplicationPaused(false);
    // The key and the finger were never lifted by the test, so this frame is where a leftover hold
    // could press its button again. Lines ending in 0 are harmless repeats of a release.
    rig.h.Frame();
    for (const std::string& l : rig.log.Take())
        EXPECT_EQ(l.back(), '0') << "nothing is pressed again on return: " << l;
}

TEST(HudButtons, EndOfTheRunUnwiresTheControls) {
    HudRig rig;
    // Ending the run may log releases of its own, so the journal is emptied before the taps that
    // must leave nothing behind.
    rig.gc->InitGameOver(false);
    rig.h.Frame();
    rig.log.Take();
    rig.hud.gameUI->SetActive(true); // still there for the test's fingers
    rig.h.Frame();
    rig.Tap(rig.hud.fire);
    rig.Tap(rig.hud.left);
    EXPECT_TRUE(rig.log.Take().empty());
}

// ------------------------------------------------------------------ counters and combo

TEST(HudCounters, KillsAmmoBrainsExperienceAndLevelFollowTheRun) {
    HudRig rig;
    UIController& ui = rig.ui_();
    for (int i = 0; i < 3; ++i)
        rig.gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    EXPECT_EQ(HudRig::TextOf(ui.KillCounter), "3");
    EXPECT_TRUE(ui.KillCounter->animator->controller != nullptr);
    // The text is already right straight after the kills, while the animator is given one frame to
    // enter its bump state.
    rig.h.Frame();
    EXPECT_TRUE(ui.KillCounter->animator->IsInState("Bump"));

    struct Ammo {
        float value;
        const char* shown;
    };
    // Zero and negative amounts share one symbol in place of a number, while a fraction keeps its
    // decimals.
    for (const Ammo& a :
         {Ammo{12, "12"}, Ammo{0, "\xE2\x88\x9E"}, Ammo{-1, "\xE2\x88\x9E"}, Ammo{7.5f, "7.5"}}) {
        rig.player->ammoChanged.Raise(rig.player, CounterChangeEventArgs(a.value));
        EXPECT_EQ(HudRig::TextOf(ui.AmmoCounter), a.shown) << a.value;
    }

    rig.gc->OnBrainPickup();
    rig.gc->OnBrainPickup();
    EXPECT_EQ(HudRig::TextOf(rig.hud.brains), "2");
    // The total is read first because it needn't start at 0; the label must show the old total
    // plus 325.
    const int64_t before = rig.gc->Experience();
    rig.gc->AddExperience(325);
    EXPECT_EQ(HudRig::TextOf(rig.hud.experience), std::to_string(before + 325));
    rig.gc->SetActualLevel(4);
    EXPECT_EQ(HudRig::TextOf(rig.hud.level), "4");
}

TEST(HudCounters, LifeBarFollowsThePlayersHealth) {
    HudRig rig;
    // 35 of 100 gives a fill of 0.35. The fields are set directly, without raising an event, so
    // UpdateLifeBar has to be called by hand.
    rig.player->hp = 35;
    rig.gc->UpdateLifeBar();
    EXPECT_FLOAT_EQ(rig.hud.lifeBar->fillAmount(), 0.35f);
    // Health is still 35 here. A maximum of 0 makes the ratio meaningless, and the bar must then
    // read empty.
    rig.player->maxHp = 0; // no NaN into the fill
    rig.gc->UpdateLifeBar();
    EXPECT_FLOAT_EQ(rig.hud.lifeBar->fillAmount(), 0.0f);
}

TEST(HudCounters, ValuesShowInTheDefaultNumberFormat) {
    const std::pair<float, const char*> cases[] = {{12, "12"}, {2.5f, "2.5"},   {0, "0"},
                                                   {-3, "-3"}, {1e7f, "1E+07"}, {0.1f, "0.1"}};
    for (const auto& [v, text] : cases) {
        char buf[32];
        // The returned length bounds the string, so the check doesn't rely on a terminator in the
        // buffer.
        const int n = Counter::FormatValue(v, buf, sizeof buf);
        EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), text) << v;
    }
}

TEST(HudCombo, ShowsFromTwoBouncesOnEachKillAndHidesWhenTheComboLapses) {
    HudRig rig;
    ComboScript* combo = rig.ui_().ComboGroup;
    engine::GameObject* body = combo->transform()->Find("Body")->gameObject();
    // Reads the label again at every call, so one lambda serves before and after each kill.
    auto number = [&] { return combo->ComboCounter->Texts[0]->text(); };

    // A single kill counts as a combo of 1, which is below the threshold of two and stays hidden.
    rig.gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    rig.h.Frames(2);
    EXPECT_FALSE(combo->isVisible);
    EXPECT_FALSE(body->activeSelf());

    rig.gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    rig.h.Frames(30);
    EXPECT_TRUE(combo->isVisible);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_EQ(number(), "2");
    EXPECT_EQ(combo->ComboCounter->Texts[1]->text(), "2") << "every text of the multiplexer";

    // A different zombie type continues the same combo, taking it from 2 to 3.
    rig.gc->OnZombieDeath(EnemyTypes::Fast, WeaponTypes::Pistol);
    rig.h.Frame();
    EXPECT_TRUE(combo->animator->IsInState("Bounce"));
    EXPECT_EQ(number(), "3");

    // More than 6 s without a kill: the combo resets and the display hides, keeping its number.
    rig.h.Seconds(6.5);
    EXPECT_EQ(rig.gc->currentCombo, 0);
    EXPECT_FALSE(combo->isVisible);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(number(), "3");
}

TEST(HudCombo, SetComboEdgeCases) {
    HudRig rig;
    ComboScript* combo = rig.ui_().ComboGroup;
    combo->SetCombo(2);
    // Dropping to 1 hides the display but leaves the old 2 in the text, so the number doesn't
    // change while it disappears. A drop to 0 behaves alike, and a later 2 shows it again.
    combo->SetCombo(1);
    EXPECT_FALSE(combo->isVisible);
    EXPECT_EQ(combo->ComboCounter->Texts[0]->text(), "2");
    combo->SetCombo(0);
    EXPECT_EQ(combo->ComboCounter->Texts[0]->text(), "2");
    EXPECT_FALSE(combo->animator->GetBool("display"));
    combo->SetCombo(2);
    EXPECT_TRUE(combo->animator->GetBool("display"));
}

TEST(HudCombo, HidesForGoodWhenThePlayerDiesAndAtTheEndOfTheRun) {
    HudRig rig;
    ComboScript* combo = rig.ui_().ComboGroup;
    rig.gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    rig.gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    rig.gc->InitGameOver(false); // raises OnPlayerDeath
    EXPECT_FALSE(combo->gameObject()->activeSelf());

    // The group is forced back on so that its hiding at the game's end is tested apart from its
    // hiding at death.
    combo->gameObject()->SetActive(true);
    combo->isVisible = true;
    rig.h.Seconds(4.6); // the end of the run raises OnGameEnd
    EXPECT_FALSE(combo->gameObject()->activeSelf());
    EXPECT_FALSE(combo->isVisible);
    // Unsubscribed: another OnGameEnd finds nothing to do.
    combo->gameObject()->SetActive(true);
    // The event is raised by hand a second time. A handler still subscribed would switch the group
    // off again.
    rig.gc->OnGameEnd.Raise(rig.gc, EventArgs::Empty());
    EXPECT_TRUE(combo->gameObject()->activeSelf());
}

// ------------------------------------------------------------------ back key and pause

TEST(HudPause, BackKeyPausesAndResumesWithThePausePanel) {
    HudRig rig;
    PausePanel* panel = rig.ui_().PausePanel;
    // Visible from the start, the panel would make the later checks pass for the wrong reason, so
    // the test stops here.
    ASSERT_FALSE(panel->IsVisible()) << "hidden before the first frame";
    rig.Press(Key::Escape);
    EXPECT_TRUE(rig.gc->IsPaused());
    EXPECT_EQ(rig.e().time().timeScale, 0.0f);
    EXPECT_TRUE(panel->IsVisible());
    // Frozen game: the fire key does not reach the player under the modal panel.
    rig.Press(Key::J);
    EXPECT_TRUE(rig.log.Take().empty());
    rig.Press(Key::Escape);
    EXPECT_FALSE(rig.gc->IsPaused());
    EXPECT_EQ(rig.e().time().timeScale, 1.0f);
    EXPECT_FALSE(panel->IsVisible());
}

TEST(HudPause, PauseButtonAndThePanelsResumeButton) {
    HudRig rig;
    rig.Tap(rig.hud.pause);
    ASSERT_TRUE(rig.gc->IsPaused());
    // The run is frozen, so the wait can't depend on scaled time. A tap aims at the button's
    // current rectangle, which should have settled first.
    rig.h.Seconds(0.4); // the card pops in on real time
    engine::ui::Button* resume = rig.ButtonNamed("btnResume");
    ASSERT_NE(resume, nullptr);
    rig.Tap(resume);
    EXPECT_FALSE(rig.gc->IsPaused());
    EXPECT_FALSE(rig.ui_().PausePanel->IsVisible());
}

TEST(HudPause, GiveUpEndsTheRun) {
    HudRig rig;
    rig.Tap(rig.hud.pause);
    rig.h.Seconds(0.4);
    rig.Tap(rig.ButtonNamed("btnQuit"));
    EXPECT_FALSE(rig.gc->IsPaused());
    // Health starts at 100, so a value of 0 or less shows that quitting went through the player
    // instead of merely closing the panel.
    EXPECT_LE(rig.player->hp, 0);
}

TEST(HudPause, BackKeyWhileDeadClosesTheSharePanelOverTheGameOverPanel) {
    HudRig rig;
    // Setting the flag directly skips the player's own death flow, so no game-over sequence starts
    // and the panels stay under the test's control.
    rig.player->dead = true;
    rig.share->Show();
    rig.Press(Key::Escape);
    EXPECT_FALSE(rig.gc->IsPaused());
    EXPECT_TRUE(rig.share->IsVisible()) << "no game-over panel yet: nothing happens";

    // With the game-over panel up, the same key now closes the share panel above it, and the run
    // still isn't paused.
    rig.ui_().GameOverPanel->Show();
    rig.Press(Key::Escape);
    EXPECT_FALSE(rig.gc->IsPaused());
    EXPECT_FALSE(rig.share->IsVisible());
}

TEST(HudController, GetFindsTheTaggedHudAndForgetsItWithItsScene) {
    HudRig rig;
    EXPECT_EQ(UIController::Get(), rig.hud.controller);
    // Clearing the cached pointer forces Get to search the scene again, and it must come back with
    // the same controller.
    UIController::instance = nullptr;
    EXPECT_EQ(UIController::Get(), rig.hud.controller);
    rig.e().LoadScene("MainMenu");
    // The scene change is given a frame to complete. The rig's MainMenu is empty, so the new
    // search finds no HUD and returns null.
    rig.h.Frame();
    EXPECT_EQ(UIController::instance, nullptr);
    EXPECT_EQ(UIController::Get(), nullptr);
}
