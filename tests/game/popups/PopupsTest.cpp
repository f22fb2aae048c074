// The popups of the game scene: the continue offer (once, accepted, declined, timed out), the
// end-of-run display for story (stars rated and stored in the record) and endless runs, the
// game-over panel's buttons, the brains popup and the sound settings.
#include "tests/game/hud/HudRig.h"

#include "engine/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/hud/HudIcons.h"
#include "game/popups/CollectCoinsPopupController.h"
#include "game/popups/ContinuePopup.h"
#include "game/popups/ExperienceBarController.h"
#include "game/popups/GameOverPanelController.h"
#include "game/popups/PausePanel.h"
#include "game/popups/ResultContainerControllerStory.h"
#include "game/popups/StarsIndicatorController.h"
#include "game/popups/saveSoundSettings.h"

#include <gtest/gtest.h>

using namespace hudtest;
using Lines = std::vector<std::string>;

namespace {

struct AdsInstalled {
    InstantAds ads;
    explicit AdsInstalled(bool earn) {
        ads.earn = earn;
        IAdsImplementation::SetInstance(&ads);
    }
    ~AdsInstalled() { IAdsImplementation::SetInstance(nullptr); }
};

ContinuePopup* Popup(HudRig& rig) {
    return rig.hud.continuePopup;
}
std::string Countdown(HudRig& rig) {
    return Popup(rig)->txtCountDown->text();
}
engine::ui::Button* InPopup(HudRig& rig, const char* name) {
    return rig.ButtonNamed(name);
}

} // namespace

// ------------------------------------------------------------------ continue offer

TEST(ContinuePopup, StartsOutOfSightAndCountsDownOnRealTime) {
    HudRig rig;
    engine::GameObject* content = Popup(rig)->transform()->Find("Content")->gameObject();
    EXPECT_TRUE(Popup(rig)->gameObject()->activeSelf()) << "activated by the run's start";
    EXPECT_FALSE(content->activeSelf());

    rig.player->TakeDamage({}, 150, WeaponTypes::ZombieAttack);
    rig.h.Frame();
    EXPECT_EQ(rig.log.Take(), (Lines{"continue offered"}));
    EXPECT_EQ(rig.e().time().timeScale, 0.0f);
    EXPECT_TRUE(content->activeSelf());
    EXPECT_EQ(Countdown(rig), "10");
    rig.h.Seconds(3.05);
    EXPECT_EQ(Countdown(rig), "7");
}

TEST(ContinuePopup, AcceptedWithNoAdvertisingServiceIsTakenAsDeclined) {
    HudRig rig;
    rig.player->TakeDamage({}, 150, WeaponTypes::ZombieAttack);
    rig.h.Seconds(0.5);
    rig.Tap(InPopup(rig, "btnWatchAd"));
    EXPECT_FALSE(Popup(rig)->gameObject()->activeSelf());
    EXPECT_EQ(rig.log.Take(),
              (Lines{"continue offered", "continue accepted", "declined", "MoveLeft 0"}));
    EXPECT_EQ(rig.e().time().timeScale, 1.0f) << "the facade answered at once; nothing waits";
    // The end of the run follows: the game-over panel 3 s later.
    rig.h.Seconds(3.2);
    EXPECT_TRUE(rig.ui_().GameOverPanel->IsVisible());
}

TEST(ContinuePopup, AcceptedAndWatchedRevivesAndIsNotOfferedAgain) {
    AdsInstalled ads(true);
    HudRig rig;
    rig.player->TakeDamage({}, 150, WeaponTypes::ZombieAttack);
    rig.h.Seconds(0.5);
    rig.Tap(InPopup(rig, "btnWatchAd"));
    EXPECT_EQ(rig.log.Take(), (Lines{"continue offered", "continue accepted", "revived"}));
    EXPECT_EQ(ads.ads.rewarded, 1);
    EXPECT_FALSE(rig.gc->onGameOver);
    rig.player->TakeDamage({}, 150, WeaponTypes::ZombieAttack);
    rig.h.Seconds(0.5);
    EXPECT_EQ(rig.log.Take(), (Lines{"declined", "MoveLeft 0"}));
    EXPECT_FALSE(Popup(rig)->gameObject()->activeSelf());
}

TEST(ContinuePopup, DeclinedByItsButtonOrWhenTheCountRunsOut) {
    {
        HudRig rig;
        rig.player->TakeDamage({}, 150, WeaponTypes::ZombieAttack);
        rig.h.Seconds(0.5);
        bool pendingRan = false;
        Popup(rig)->Invoke("Later", 1.0f, [&pendingRan] { pendingRan = true; });
        rig.Tap(InPopup(rig, "btnCancel"));
        EXPECT_EQ(rig.log.Take(), (Lines{"continue offered", "declined", "MoveLeft 0"}));
        rig.h.Seconds(1.5);
        EXPECT_FALSE(pendingRan) << "delayed calls pending on the popup are cancelled";
    }
    {
        HudRig rig;
        rig.player->TakeDamage({}, 150, WeaponTypes::ZombieAttack);
        rig.h.Seconds(9.9);
        EXPECT_EQ(Countdown(rig), "1");
        rig.h.Seconds(0.3);
        EXPECT_TRUE(Popup(rig)->gameObject()->activeSelf());
        EXPECT_EQ(Countdown(rig), "0");
        rig.h.Seconds(0.4);
        EXPECT_FALSE(Popup(rig)->gameObject()->activeSelf());
        EXPECT_EQ(rig.log.Take(), (Lines{"continue offered", "declined", "MoveLeft 0"}));
    }
}

TEST(ContinuePopup, ActionsNotGivenAreSkipped) {
    HudRig rig;
    Popup(rig)->Show({}, {});
    rig.h.Frame();
    Popup(rig)->btnWatchAd_clicked();
    Popup(rig)->Show({}, {});
    Popup(rig)->btnCancel_clicked();
    EXPECT_FALSE(Popup(rig)->gameObject()->activeSelf());
}

// ------------------------------------------------------------------ end of the run

namespace {

int EarnedStarImages(UIController& ui) {
    auto* story = dynamic_cast<ResultContainerControllerStory*>(ui.GameOverPanel->_resultContainer);
    if (!story)
        return -1;
    int n = 0;
    for (engine::ui::Image* img : story->StarsIndicator->imgStarsEarned)
        n += img->sprite.mesh == hud::IconSprite(hud::Icon::Star).mesh;
    return n;
}

} // namespace

TEST(GameOverPanel, StoryWinIsRatedAndTheStarsAreStoredInTheRecord) {
    struct Case {
        bool win;
        int kills, coins;
        float health;
        int stars;
    };
    const Case cases[] = {
        {true, 40, 36, 90, 3},  // brains >= 0.9 kills, health >= 0.9 max
        {true, 40, 35, 90, 2},  // 35 < 36 brains
        {true, 40, 36, 89, 2},  // health short
        {true, 40, 10, 20, 1},  // a win alone
        {true, 0, 0, 100, 3},   // no kills: every brain count is enough
        {false, 40, 36, 90, 0}, // a loss earns none
    };
    for (const Case& c : cases) {
        HudRig rig(GameTypes::Story);
        rig.ui_().ShowGameOverPanel(GameTypes::Story, c.win, c.kills, c.coins, c.health, 100);
        EXPECT_EQ(EarnedStarImages(rig.ui_()), c.stars) << c.kills << "/" << c.coins;
        EXPECT_EQ(rig.save->GetStarsInLevel(rig.storyLevel), c.stars);
        // What the file holds.
        rig.save->Load();
        EXPECT_EQ(rig.save->GetStarsInLevel(rig.storyLevel), c.stars) << "saved";
        EXPECT_EQ(UIController::RateStoryLevel(c.win, c.kills, c.coins, c.health, 100), c.stars);
    }
}

TEST(GameOverPanel, ALowerRatingReplacesTheStoredOneAndALossKeepsIt) {
    {
        HudRig rig(GameTypes::Story);
        rig.save->SetStarsInLevel(rig.storyLevel, 3);
        rig.ui_().ShowGameOverPanel(GameTypes::Story, true, 40, 0, 10, 100);
        EXPECT_EQ(rig.save->GetStarsInLevel(rig.storyLevel), 1);
    }
    {
        HudRig lost(GameTypes::Story);
        lost.save->SetStarsInLevel(lost.storyLevel, 2);
        lost.save->Save();
        lost.ui_().ShowGameOverPanel(GameTypes::Story, false, 40, 36, 0, 100);
        lost.save->Load();
        EXPECT_EQ(lost.save->GetStarsInLevel(lost.storyLevel), 2);
        EXPECT_EQ(EarnedStarImages(lost.ui_()), 0);
    }
}

TEST(GameOverPanel, StoryTitleAndButtonTellAWinFromALoss) {
    for (bool win : {true, false}) {
        HudRig rig(GameTypes::Story);
        rig.ui_().ShowGameOverPanel(GameTypes::Story, win, 12, 3, 50, 100);
        auto* story = dynamic_cast<ResultContainerControllerStory*>(
            rig.ui_().GameOverPanel->_resultContainer);
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->txtTittle->text(), win ? "Level Cleared" : "Level Lose");
        EXPECT_EQ(story->txtBtnContinue->text(), win ? "Continue" : "Try Again");
        EXPECT_EQ(story->txtKills->text(), "12");
    }
    // At a glance: the ribbon and the continue button change colour with the outcome.
    engine::Color ribbon[2], button[2];
    for (bool win : {true, false}) {
        HudRig rig(GameTypes::Story);
        rig.ui_().ShowGameOverPanel(GameTypes::Story, win, 12, 3, 50, 100);
        auto* story = dynamic_cast<ResultContainerControllerStory*>(
            rig.ui_().GameOverPanel->_resultContainer);
        ASSERT_NE(story->imgTittle, nullptr);
        ASSERT_NE(story->imgBtnContinue, nullptr);
        ribbon[win] = story->imgTittle->color;
        button[win] = story->imgBtnContinue->color;
    }
    EXPECT_NE(ribbon[0], ribbon[1]);
    EXPECT_NE(button[0], button[1]);
}

TEST(GameOverPanel, KillsShowBesideTheBestRunAndANewRecordIsMarked) {
    struct Case {
        int record, kills;
        const char* best;
        bool marked;
    };
    const Case cases[] = {
        {30, 12, "30", false}, {30, 30, "30", false}, {30, 45, "45", true}, {0, 0, "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record << " " << c.kills);
        HudRig rig(GameTypes::Endless,
                   [&](HudRig& r) { r.save->Data().oneRunKillRecord = c.record; });
        rig.ui_().ShowGameOverPanel(GameTypes::Endless, false, c.kills, 4, 0, 100);
        ResultContainerController* result = rig.ui_().GameOverPanel->_resultContainer;
        ASSERT_NE(result->txtBest, nullptr);
        EXPECT_EQ(result->txtKills->text(), std::to_string(c.kills));
        EXPECT_EQ(result->txtBest->text(), c.best);
        EXPECT_EQ(result->NewBest->activeSelf(), c.marked);
    }
}

TEST(GameOverPanel, TheContainerFollowsTheSessionsGameType) {
    for (GameTypes type : {GameTypes::Endless, GameTypes::Story}) {
        HudRig rig(type);
        ResultContainerController* c = rig.ui_().GameOverPanel->_resultContainer;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(dynamic_cast<ResultContainerControllerStory*>(c) != nullptr,
                  type == GameTypes::Story);
    }
}

TEST(GameOverPanel, ShowsThePanelTheBrainsPopupAndAsksTheSharePanel) {
    HudRig rig;
    EXPECT_FALSE(rig.ui_().GameOverPanel->IsVisible());
    EXPECT_FALSE(rig.ui_().CollectCoinsPanel->IsVisible());
    rig.ui_().ShowGameOverPanel(GameTypes::Endless, false, 137, 41, 0, 100);
    EXPECT_TRUE(rig.ui_().GameOverPanel->IsVisible());
    EXPECT_TRUE(rig.ui_().CollectCoinsPanel->IsVisible());
    EXPECT_EQ(rig.ui_().CollectCoinsPanel->txtCoins->text(), "41");
    EXPECT_EQ(rig.ui_().GameOverPanel->_resultContainer->txtKills->text(), "137");
    EXPECT_EQ(rig.share->evaluated, 1);
}

TEST(GameOverPanel, BothCollectButtonsCloseTheBrainsPopup) {
    for (const char* button : {"btnCollect", "btnCollectX2"}) {
        HudRig rig;
        rig.ui_().ShowGameOverPanel(GameTypes::Endless, false, 5, 4, 0, 100);
        rig.h.Seconds(0.4);
        rig.Tap(rig.ButtonNamed(button));
        EXPECT_FALSE(rig.ui_().CollectCoinsPanel->IsVisible()) << button;
        EXPECT_TRUE(rig.ui_().GameOverPanel->IsVisible());
    }
}

TEST(GameOverPanel, ContinueGoesToTheNextSceneAndShareOpensTheSharePanel) {
    struct Case {
        GameTypes type;
        bool win;
        const char* scene;
    };
    const Case cases[] = {{GameTypes::Story, true, "MainMenu"},
                          {GameTypes::Story, false, "GameScene"},
                          {GameTypes::Endless, false, "MainMenu"}};
    for (const Case& c : cases) {
        HudRig rig(c.type);
        rig.ui_().ShowGameOverPanel(c.type, c.win, 5, 4, 100, 100);
        rig.h.Seconds(0.4);
        rig.Tap(rig.ButtonNamed("btnCollect"));
        rig.h.Seconds(0.4);
        rig.Tap(rig.ButtonNamed("btnShare"));
        EXPECT_TRUE(rig.share->IsVisible());
        rig.share->Hide();
        rig.h.Frame();
        rig.Tap(rig.ButtonNamed("btnContinue"));
        EXPECT_EQ(rig.e().activeScene(), c.scene);
    }
}

TEST(GameOverPanel, ContainerButtonsDoNothingUntilThePanelSetsThem) {
    HudRig rig;
    ResultContainerController* c = rig.ui_().GameOverPanel->_resultContainer;
    c->btnContinue_clicked();
    c->btnShare_clicked();
    rig.h.Frame();
    EXPECT_EQ(rig.e().activeScene(), "HudTest");
    EXPECT_FALSE(rig.share->IsVisible());
}

TEST(GameOverPanel, ExperienceCountsUpFromTheStartOfTheRun) {
    HudRig rig(GameTypes::Endless, [](HudRig& r) { r.save->Data().experience = 1000; });
    rig.gc->AddExperience(40);
    rig.ui_().ShowGameOverPanel(GameTypes::Endless, false, 5, 4, 0, 100);
    ExperienceBarController* bar = rig.ui_().GameOverPanel->_resultContainer->ExperienceBar;
    EXPECT_EQ(bar->experience, 1000);
    EXPECT_EQ(bar->step, 1);
    EXPECT_EQ(bar->Experience->text(), "1.000");
    // The result stands still behind the brains popup and counts once it is in front.
    rig.h.Seconds(1.0);
    EXPECT_EQ(bar->experience, 1000);
    rig.Tap(rig.ButtonNamed("btnCollect"));
    rig.h.Seconds(1.0);
    // One step per 0.1 s (a step when more than 0.1 s has passed since the last one).
    EXPECT_GE(bar->experience, 1007);
    EXPECT_LE(bar->experience, 1010);
    rig.h.Seconds(6.0);
    EXPECT_EQ(bar->experience, 1040);
    EXPECT_EQ(bar->Experience->text(), "1.040");
}

// ------------------------------------------------------------------ popups in general

TEST(SimplePopupTest, CallbacksFollowShowAndHideEvenWhenAlreadyHidden) {
    HudRig rig;
    CollectCoinsPopupController* p = rig.ui_().CollectCoinsPanel;
    int shown = 0, closed = 0;
    p->onPopupShowed = [&shown] { ++shown; };
    p->onPopupClosed = [&closed] { ++closed; };
    ASSERT_FALSE(p->IsVisible());
    p->Show(false);
    EXPECT_EQ(closed, 1);
    p->Show(true);
    EXPECT_TRUE(p->IsVisible());
    EXPECT_EQ(shown, 1);
    p->Hide();
    EXPECT_FALSE(p->IsVisible());
    EXPECT_EQ(closed, 2);
}

TEST(SoundSettingsPopup, StartsAtTheCurrentVolumesAndStoresThemOnConfirm) {
    HudRig rig;
    rig.sound->AdjustSound(0.3f);
    rig.sound->AdjustMusic(0.6f);
    rig.Tap(rig.hud.pause);
    rig.h.Seconds(0.4);
    rig.Tap(rig.ButtonNamed("btnSound"));
    rig.h.Seconds(0.4);
    saveSoundSettings* popup = rig.hud.soundSettings;
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_FLOAT_EQ(popup->sliderVolume->value(), 0.3f);
    EXPECT_FLOAT_EQ(popup->sliderMusic->value(), 0.6f);
    popup->sliderMusic->SetValue(0.9f); // live, through its value sender
    EXPECT_FLOAT_EQ(rig.sound->MusicVolume, 0.9f);
    rig.Tap(rig.ButtonNamed("btnOk"));
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_FLOAT_EQ(SaveData::GetSoundLevel(), 0.3f);
    EXPECT_FLOAT_EQ(SaveData::GetMusicLevel(), 0.9f);
    EXPECT_TRUE(rig.ui_().PausePanel->IsVisible()) << "back on the pause panel";
}

TEST(SoundSettingsPopup, ResumingClosesItWithThePausePanel) {
    HudRig rig;
    rig.Press(engine::Key::Escape);
    rig.h.Seconds(0.4);
    rig.Tap(rig.ButtonNamed("btnSound"));
    ASSERT_TRUE(rig.hud.soundSettings->IsVisible());
    rig.Press(engine::Key::Escape);
    EXPECT_FALSE(rig.gc->IsPaused());
    EXPECT_FALSE(rig.hud.soundSettings->IsVisible());
    EXPECT_FALSE(rig.ui_().PausePanel->IsVisible());
}
