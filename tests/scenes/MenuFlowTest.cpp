// The app's chain of scenes from launch to a story run and back to the map, as a player walks
// it: first and later launches, the loading scene's hand-over, the persistent trackers, the
// settings screen, the mode selection by remote game type, the main menu's character purchase
// and the story map.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hud/UIController.h"
#include "game/menus/CustomSceneController.h"
#include "game/menus/IntroManager.h"
#include "game/menus/MainMenuUIController.h"
#include "game/menus/SceneController.h"
#include "game/menus/SceneManagerCodedByTheWorstProgrammerInTheWorld.h"
#include "game/menus/SceneNameManager.h"
#include "game/menus/StoryAreaController.h"
#include "game/menus/StoryLevelController.h"
#include "game/menus/StoryLevelSelectorController.h"
#include "game/popups/GameOverPanelController.h"
#include "game/popups/ResultContainerController.h"
#include "game/popups/StarsIndicatorController.h"
#include "game/run/GameController.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/save/SessionData.h"
#include "game/services/AdsSettings.h"
#include "game/services/IAdsImplementation.h"
#include "game/shared/ICharacterRoster.h"
#include "game/shared/IRemoteConfig.h"
#include "game/sound/SoundController.h"
#include "game/zombies/EnemySpawn.h"
#include "tests/scenes/MenuRig.h"

#include <vector>

namespace {

using game::PrefKeys::Get;
using menutest::MenuRig;
namespace Keys = game::PrefKeys;
using Flow = game::SceneManagerCodedByTheWorstProgrammerInTheWorld;

// Stands in for the remote values by registering itself as the instance, and unregisters when it
// goes. Declare it before the rig: the scenes then find it from their first frame, and it outlives
// them, since locals are destroyed in reverse order.
struct FakeRemote : game::IRemoteConfig {
    game::RemoteGameType type = game::RemoteGameType::Both;
    int adAtStart = 0;
    FakeRemote() { SetInstance(this); }
    ~FakeRemote() { SetInstance(nullptr); }
    game::RemoteGameType GameType() const override { return type; }
    int AdAtBeginingOfTheGame_Remote() const override { return adAtStart; }
    int DiamondsToDropEnemyUltra_Remote() const override { return 5; }
};

// Replaces the advert service in the same way, so it too is declared before the rig. Exit and
// level-end adverts finish inside the call, while the enter-game one is held back until the test
// ends it. Rewarded adverts report neither success nor failure.
struct FakeAds : game::IAdsImplementation {
    std::vector<Callback> enterGame;
    FakeAds() { SetInstance(this); }
    ~FakeAds() { SetInstance(nullptr); }
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitialOnExit(Callback cb) override { cb(); }
    void ShowInterstitialLevelEnd(Callback cb) override { cb(); }
    // Keeps the callback instead of running it, so that the test can look at the intro while the
    // advert is still up.
    void ShowInterstitialEnterGame(Callback cb) override { enterGame.push_back(cb); }
    void LoadRewarded(std::string_view) override {}
    void ShowRewarded(std::string_view, Callback, Callback) override {}
};

// Three characters: the human (free), a zombie for 40 diamonds, a mummy for 90.
struct FakeRoster : game::ICharacterRoster {
    FakeRoster() { SetInstance(this); }
    ~FakeRoster() { SetInstance(nullptr); }
    int TotalCharacters() const override { return 3; }
    // The index must be 0 to 2; nothing here checks it. The last two values of a card are whether
    // it is free from the start and its price in diamonds.
    game::CharacterCard GetStats(int i) const override {
        static const game::CharacterCard cards[3] = {{"HUMAN", 0, 1, 1, 1, true, 0},
                                                     {"ZOMBIE", 1, 3, 1, 2, false, 40},
                                                     {"MUMMY", 2, 2, 2, 3, false, 90}};
        return cards[i];
    }
    // A character is open if its card says so or if the record holds its purchase. The size test
    // must come before the index, because the record's list may be shorter than the roster.
    bool IsSelectedCharacterUnlocked() const override {
        auto& d = game::SaveData::Instance()->Data();
        const auto s = static_cast<size_t>(d.skin);
        return GetStats(d.skin).unlocked ||
               (s < d.unlockedCharacters.size() && d.unlockedCharacters[s]);
    }
    void SetSkeleton(engine::Component*) override {}
    void ChangeSkin(int) override {}
    bool ChangeFeaturedPlayer(bool right) override {
        int& skin = game::SaveData::Instance()->Data().skin;
        // Adding 2 modulo 3 is a step to the left that cannot go negative: from 0 it gives 2, from
        // 2 it gives 1. To the right, 2 wraps to 0. The choice goes straight into the record.
        skin = (skin + (right ? 1 : 2)) % 3;
        return IsSelectedCharacterUnlocked();
    }
};

// False for an object that is missing as well as for one that is hidden, so the tests also check
// for true at the moment the object should be showing.
bool Active(MenuRig& rig, std::string_view name) {
    engine::GameObject* go = rig.e().Find(name);
    return go && go->activeInHierarchy();
}

// Launch to the main menu on a first launch; leaves the rig in the main menu.
void FirstLaunchToMainMenu(MenuRig& rig, const char* mode) {
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on from
    // whatever scene was reached. The mode argument is the name of the button to tap.
    ASSERT_TRUE(rig.RunUntil("Intro"));
    rig.h.Seconds(4);
    ASSERT_TRUE(rig.Tap("btnStart"));
    ASSERT_TRUE(rig.RunUntil("ModeSelection", 1));
    ASSERT_TRUE(rig.Tap(mode));
    ASSERT_TRUE(rig.RunUntil("MainMenu", 1));
    rig.h.Frames(2);
}

// The A/B test's group that is offered both modes.
void OfferBothModes(MenuRig& rig) {
    // Has to be stored before the mode selection opens, or the scene may choose by itself and move
    // on.
    rig.prefs().SetInt(Keys::GameTypeABTesting.name, static_cast<int>(game::RemoteGameType::Both));
}

TEST(MenuFlow, FirstLaunchWaitsForTheIntroStartAndSetsUpTheMainMenuOnce) {
    MenuRig rig;
    OfferBothModes(rig);
    // Full volume from the first scene on, before the main menu was ever shown.
    EXPECT_FLOAT_EQ(game::SaveData::GetMusicLevel(), 1.0f);
    EXPECT_FLOAT_EQ(game::SaveData::GetSoundLevel(), 1.0f);
    ASSERT_TRUE(rig.RunUntil("FirstLoadingServices", 3));
    ASSERT_TRUE(rig.RunUntil("Intro", 2));
    auto* intro = rig.Find<game::IntroManager>();
    ASSERT_NE(intro, nullptr);
    rig.h.Frame();
    EXPECT_EQ(intro->firstRun, 0);
    EXPECT_FLOAT_EQ(intro->introTheme->volume(), 1.0f);
    // Neither the back key nor the end of the animation leaves the first intro.
    rig.Press(engine::Key::Escape);
    // Longer than the animation, which on a later launch leaves the intro within the same 5 s.
    rig.h.Seconds(5);
    EXPECT_EQ(rig.scene(), "Intro");
    ASSERT_TRUE(Active(rig, "btnStart"));
    ASSERT_TRUE(rig.Tap("btnStart"));
    ASSERT_TRUE(rig.RunUntil("ModeSelection", 1));
    // Offered both modes: the player chooses.
    rig.h.Seconds(1);
    EXPECT_EQ(rig.scene(), "ModeSelection");
    ASSERT_TRUE(rig.Tap("btnEndless"));
    ASSERT_TRUE(rig.RunUntil("MainMenu", 1));
    rig.h.Frames(2);
    // The key already says that the first run is over, while the open menu still treats this visit
    // as the first. The next launch counts as a later one without changing the visit under way.
    EXPECT_EQ(Get(rig.prefs(), Keys::applicationFirstRun), 1);
    EXPECT_TRUE(rig.Find<game::MainMenuUIController>()->firstRun);
    EXPECT_TRUE(Active(rig, "btnPlay"));
    EXPECT_TRUE(Active(rig, "btnBack"));
    // The back key is ignored for the whole first visit.
    rig.h.Seconds(1);
    rig.Press(engine::Key::Escape);
    rig.h.Frames(2);
    EXPECT_EQ(rig.scene(), "MainMenu");
}

TEST(MenuFlow, LaterLaunchesSkipTheIntroWithTheBackKeyAtTheStoredVolume) {
    for (const bool controller : {false, true}) {
        SCOPED_TRACE(controller ? "pad B" : "Escape");
        MenuRig rig("Intro");
        OfferBothModes(rig);
        Keys::Set(rig.prefs(), Keys::applicationFirstRun, 1);
        Keys::Set(rig.prefs(), Keys::musicVolume, 0.4f);
        // The rig's own load came before the two keys were stored, so the intro is loaded again to
        // start with them.
        rig.h->LoadSceneNow("Intro");
        rig.h.Frame();
        auto* intro = rig.Find<game::IntroManager>();
        EXPECT_EQ(intro->firstRun, 1);
        // The stored 0.4 applies, not the full volume of a fresh install.
        EXPECT_FLOAT_EQ(intro->introTheme->volume(), 0.4f);
        if (controller)
            rig.PressPad(engine::PadButton::B);
        else
            rig.Press(engine::Key::Escape);
        EXPECT_TRUE(rig.RunUntil("ModeSelection", 0.1));
    }
}

TEST(MenuFlow, TheEndOfTheIntroLeavesOnLaterLaunches) {
    MenuRig rig("Intro");
    Keys::Set(rig.prefs(), Keys::applicationFirstRun, 1);
    rig.h->LoadSceneNow("Intro");
    // No key is pressed: the end of the animation alone has to lead on.
    EXPECT_TRUE(rig.RunUntil("ModeSelection", 5));
}

TEST(MenuFlow, EnterGameAdvertShowsItsPanelThenOpensModeSelectionFromItsCallback) {
    FakeRemote remote;
    remote.adAtStart = 1;
    FakeAds ads;
    MenuRig rig("Intro");
    Keys::Set(rig.prefs(), Keys::applicationFirstRun, 1);
    rig.h->LoadSceneNow("Intro");
    rig.h.Frame();
    rig.Press(engine::Key::Escape);
    EXPECT_TRUE(Active(rig, "goPanelAds"));
    // The panel comes up at once but the advert is requested about a second later: nothing at 0.9
    // s, exactly one request at 1.1 s.
    rig.h.Seconds(0.9);
    EXPECT_TRUE(ads.enterGame.empty());
    rig.h.Seconds(0.2);
    ASSERT_EQ(ads.enterGame.size(), 1u);
    // With the callback still held, no timer may leave the intro.
    rig.h.Seconds(1);
    EXPECT_EQ(rig.scene(), "Intro");
    // Plays the end of the advert; only now may the scene change.
    ads.enterGame[0]();
    EXPECT_TRUE(rig.RunUntil("ModeSelection", 0.1));
}

// Story and Endless pass through to the main menu without a tap. Both waits, and the tap on the
// story button is what decides the session's type.
TEST(MenuFlow, ModeSelectionFollowsTheRemoteGameType) {
    struct Case {
        game::RemoteGameType remote;
        bool waits;
        game::GameTypes type;
    } cases[] = {{game::RemoteGameType::Story, false, game::GameTypes::Story},
                 {game::RemoteGameType::Endless, false, game::GameTypes::Endless},
                 {game::RemoteGameType::Both, true, game::GameTypes::Story}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.remote));
        FakeRemote remote;
        remote.type = c.remote;
        MenuRig rig("ModeSelection");
        Keys::Set(rig.prefs(), Keys::applicationFirstRun, 1);
        rig.h.Frames(3);
        EXPECT_EQ(rig.scene(), c.waits ? "ModeSelection" : "MainMenu");
        if (c.waits) {
            ASSERT_TRUE(rig.Tap("btnStory"));
        }
        ASSERT_TRUE(rig.RunUntil("MainMenu", 1));
        rig.h.Frames(2);
        EXPECT_EQ(game::SessionData::Instance()->gameType, c.type);
        // The way back to the choice exists only when there is a choice.
        EXPECT_EQ(Active(rig, "btnBack"), c.waits);
        // Gives the menu time to settle, so that a press that does nothing is put down to the
        // missing choice and not to having come too early.
        rig.h.Seconds(0.5);
        rig.Press(engine::Key::Escape);
        rig.h.Frame();
        EXPECT_EQ(rig.scene(), c.waits ? "ModeSelection" : "MainMenu");
    }
}

TEST(MenuFlow, ChangeSceneGoesThroughLoadingWithTheStoredKeysAndTheTrackersFollow) {
    MenuRig rig("MainMenu");
    rig.h.Frames(2);
    auto* tracker = game::CustomSceneController::Instance();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->CurrentSceneName, "MainMenu");
    ASSERT_TRUE(rig.Tap("btnSettings"));
    // Both keys are stored by the tap itself, before the loading scene opens, because that scene
    // learns from them where to go. The origin is kept as a name, the target as a number.
    EXPECT_EQ(Get(rig.prefs(), Keys::LastScene), "MainMenu");
    EXPECT_EQ(Get(rig.prefs(), Keys::LoadTargetScene),
              static_cast<int>(game::SceneNames::Settings));
    ASSERT_TRUE(rig.RunUntil("Loading", 0.1));
    EXPECT_EQ(tracker->LastSceneName, "MainMenu");
    // Loading holds for about a second: still there after 0.9 s, gone within the next 0.2.
    rig.h.Seconds(0.9);
    EXPECT_EQ(rig.scene(), "Loading");
    ASSERT_TRUE(rig.RunUntil("Settings", 0.2));
    // The same tracker, which heard every change.
    EXPECT_EQ(game::CustomSceneController::Instance(), tracker);
    EXPECT_EQ(tracker->CurrentSceneName, "Settings");
    // The tracker records each change, so its last scene is Loading, while the stored key still
    // names the scene the player came from.
    EXPECT_EQ(tracker->LastSceneName, "Loading");
}

TEST(MenuFlow, MissingOrForeignKeysFallBackAsTheFlowSays) {
    MenuRig rig("MainMenu");
    // Without stored keys the target defaults to the game scene and the origin to the main menu. A
    // number outside SceneNames, such as 99 below, gives an empty name instead.
    EXPECT_EQ(Flow::ObtainNextScene(), "GameScene");
    EXPECT_EQ(Flow::ObtainLastScene(), "MainMenu");
    Keys::Set(rig.prefs(), Keys::LoadTargetScene, 99);
    EXPECT_EQ(Flow::ObtainNextScene(), "");
    // Settings opened from a scene outside SceneNames: its back key changes nothing.
    rig.h->LoadSceneNow("Settings");
    // Loading the scene directly bypasses ChangeScene, so the origin has to be put in by hand.
    Keys::Set(rig.prefs(), Keys::LastScene, "DailyGift");
    // Longer than the 0.7 s for which Settings ignores the back key, so the unknown name is the
    // reason why nothing happens.
    rig.h.Seconds(1);
    rig.Press(engine::Key::Escape);
    rig.h.Frames(2);
    EXPECT_EQ(rig.scene(), "Settings");
}

TEST(MenuFlow, PersistentServicesKeepOneInstanceAcrossReloads) {
    MenuRig rig("FirstLoadingServices");
    rig.h.Frame();
    auto* tracker = game::CustomSceneController::Instance();
    auto* names = game::SceneNameManager::instanceRef();
    auto* store = game::SaveData::Instance();
    ASSERT_TRUE(tracker && names && store);
    // A value the test does not save: a store replaced by a fresh copy would come back without it.
    store->Data().brains = 77;
    // The services scene again: its copies destroy themselves, the first ones keep their state.
    rig.h->LoadSceneNow("FirstLoadingServices");
    rig.h.Frames(2);
    EXPECT_EQ(game::CustomSceneController::Instance(), tracker);
    EXPECT_EQ(game::SceneNameManager::instanceRef(), names);
    EXPECT_EQ(game::SaveData::Instance(), store);
    EXPECT_EQ(store->Data().brains, 77);
    // An unchanged instance pointer does not show that the copy is gone, so the live trackers are
    // counted. Destroyed objects can still be in the list and are skipped.
    int trackers = 0;
    for (engine::GameObject* o : rig.e().objects())
        if (o && !o->destroyed() && o->GetComponent<game::CustomSceneController>())
            ++trackers;
    EXPECT_EQ(trackers, 1);
}

TEST(MenuFlow, SettingsSlidersStoreTheLevelsAndTheBackKeyWaitsItsGuard) {
    MenuRig rig("MainMenu");
    rig.h.Frames(2);
    // Opened through the flow and not by a direct load, so that the main menu is stored as the
    // scene to go back to.
    Flow::ChangeScene(game::SceneNames::Settings);
    ASSERT_TRUE(rig.RunUntil("Settings", 2));
    rig.h.Frame();
    auto* settings = game::SceneController::Get();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->M->value(), 1.0f);
    // No frame is run before the checks: a slider change must reach the sound controller and the
    // playing music within the call.
    settings->M->SetValue(0.25f);
    settings->S->SetValue(0.5f);
    auto* sound = rig.Find<game::SoundController>();
    EXPECT_FLOAT_EQ(sound->MusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(sound->SfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(settings->musicVolume->volume(), 0.25f);
    // Within 0.7 s of opening the back key is ignored.
    rig.Press(engine::Key::Escape);
    EXPECT_EQ(rig.scene(), "Settings");
    rig.h.Seconds(0.7);
    rig.Press(engine::Key::Escape);
    ASSERT_TRUE(rig.RunUntil("MainMenu", 2));
    // Checked after leaving the screen, so the levels come from the store and not from the
    // sliders.
    EXPECT_FLOAT_EQ(game::SaveData::GetMusicLevel(), 0.25f);
    EXPECT_FLOAT_EQ(game::SaveData::GetSoundLevel(), 0.5f);
}

// One diamond short buys nothing and costs nothing, the exact price of 40 is enough, and 100
// leaves 60.
TEST(MenuFlow, BuyingACharacterNeedsItsPriceInDiamonds) {
    struct Case {
        int diamonds;
        bool bought;
        int left;
    } cases[] = {{39, false, 39}, {40, true, 0}, {100, true, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        // Declared before the rig so that the main menu finds the three characters when it starts.
        FakeRoster roster;
        MenuRig rig("MainMenu");
        rig.h.Frames(2);
        game::SaveData::Instance()->Data().diamonds = c.diamonds;
        ASSERT_TRUE(Active(rig, "Arrows"));
        // A fresh record has the human selected, so one step to the right shows the zombie, which
        // is locked and costs 40.
        ASSERT_TRUE(rig.Tap("btnNextCharacter"));
        EXPECT_FALSE(Active(rig, "btnPlay"));
        ASSERT_TRUE(Active(rig, "btnBuyCharacter"));
        auto* price = rig.e().Find("btnBuyCharacter")->transform()->Find("Label");
        EXPECT_EQ(price->gameObject()->GetComponent<engine::ui::Text>()->text(), "40");
        ASSERT_TRUE(rig.Tap("btnBuyCharacter"));
        auto& d = game::SaveData::Instance()->Data();
        EXPECT_EQ(d.diamonds, c.left);
        EXPECT_EQ(d.unlockedCharacters[1], c.bought);
        EXPECT_EQ(Active(rig, "btnPlay"), c.bought);
        // A purchase is on disk at once.
        if (c.bought) {
            // Spoils the value in memory first; only a reload from a file written at the purchase
            // can bring the right amount back.
            game::SaveData::Instance()->Data().diamonds = 5000;
            game::SaveData::Instance()->Load();
            EXPECT_EQ(game::SaveData::Instance()->Data().diamonds, c.left);
        }
    }
}

TEST(MenuFlow, StoryMapShowsLockedCurrentAndUnlockedLevelsWithStars) {
    MenuRig rig("MainMenu");
    // The mode, the level reached and the stars must all be in place before the second load,
    // because the map is built from them when the menu starts.
    game::SessionData::Instance()->gameType = game::GameTypes::Story;
    // Levels are counted from 0, so 6 is the seventh level: indices up to 6 are open and 7 is the
    // first locked one.
    Keys::Set(rig.prefs(), Keys::maxLevelInStoryReached, 6);
    rig.h.Frame();
    auto& stars = game::SaveData::Instance()->Data().lstStarstInLevels;
    stars = nrbf::IntList::FromValues({3, 1, 2}); // shorter than the story
    rig.h->LoadSceneNow("MainMenu");
    rig.h.Frames(2);
    auto* map = rig.Find<game::StoryLevelSelectorController>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->_maxLevel, 35);
    EXPECT_EQ(map->AreaWithActualLevel, 1);
    std::vector<game::StoryLevelController*> levels;
    // Joins the areas' lists in order, so that an index into the result is the story level counted
    // from 0.
    for (auto* a : map->Areas)
        for (auto* l : a->Levels)
            levels.push_back(l);
    ASSERT_EQ(levels.size(), 35u);
    EXPECT_FALSE(levels[5]->_blocked);
    EXPECT_FALSE(levels[6]->_blocked);
    EXPECT_TRUE(levels[7]->_blocked);
    // Progress is the level's index over the number of levels: 7 / 35 = 0.2. The label, by
    // contrast, counts from 1.
    EXPECT_FLOAT_EQ(levels[7]->_totalProgress, 7.0f / 35.0f);
    EXPECT_EQ(levels[0]->txtLevelIndicator->text(), "1");
    auto litStars = [](game::StoryLevelController* l) {
        int n = 0;
        // A star counts as lit when its image shows the same mesh as the active star sprite.
        for (auto* img : l->starsController->imgStarsEarned)
            n += img->sprite.mesh == l->starsController->sprStarActive.mesh ? 1 : 0;
        return n;
    };
    EXPECT_EQ(litStars(levels[0]), 3);
    EXPECT_EQ(litStars(levels[2]), 2);
    // The fourth level has no entry in the three-value list and must show no stars instead of
    // reading past its end.
    EXPECT_EQ(litStars(levels[3]), 0);

    // A locked level does nothing; an open one opens its popup and goes into the session.
    levels[8]->onClick();
    EXPECT_FALSE(Active(rig, "LevelPopup"));
    levels[6]->onClick();
    rig.h.Frames(2);
    EXPECT_TRUE(Active(rig, "LevelPopup"));
    game::SessionData* session = game::SessionData::Instance();
    // The session takes the index as it is, so the level labelled 7 is stored as 6 and its
    // progress is 6 / 35, about 0.17.
    EXPECT_EQ(session->ActualStoryLevel, 6);
    EXPECT_EQ(session->ActualArea, 1);
    EXPECT_FLOAT_EQ(session->ActualLevelTotalProgress, 6.0f / 35.0f);
    // The back key closes the popup before anything else.
    rig.h.Seconds(0.5);
    rig.Press(engine::Key::Escape);
    rig.h.Seconds(0.5);
    EXPECT_FALSE(Active(rig, "LevelPopup"));
    EXPECT_EQ(rig.scene(), "MainMenu");
}

TEST(MenuFlow, DamagedSaveNoticeShowsOnceInTheMainMenu) {
    MenuRig rig("FirstLoadingServices");
    rig.h.Frame();
    game::SaveData* store = game::SaveData::Instance();
    // A save that does not decode, read again as at a launch.
    {
        // Opening for writing empties the old save, so the reload finds nothing but this text.
        std::FILE* f = std::fopen(game::SaveData::SavePath().c_str(), "wb");
        std::fputs("not a save", f);
        std::fclose(f);
    }
    store->Load();
    ASSERT_FALSE(store->pendingNotice().empty());
    // Copied before the menu opens, because showing the notice uses it up in the store.
    const std::string notice = store->pendingNotice();
    rig.h->LoadSceneNow("MainMenu");
    rig.h.Frames(2);
    EXPECT_TRUE(Active(rig, "SaveNotice"));
    EXPECT_EQ(rig.Find<game::MainMenuUIController>()->txtNotice->text(), notice);
    ASSERT_TRUE(rig.Tap("btnNoticeOk"));
    rig.h.Seconds(0.5);
    EXPECT_FALSE(Active(rig, "SaveNotice"));
    // A second visit to the menu shows that the notice was used up and not merely closed.
    rig.h->LoadSceneNow("MainMenu");
    rig.h.Frames(2);
    EXPECT_FALSE(Active(rig, "SaveNotice"));
}

TEST(MenuFlow, GameControllerChangeLevelGoesThroughLoading) {
    MenuRig rig("GameScene");
    rig.h.Frames(2);
    // The caller passes a scene's name; the flow turns it into the SceneNames number that the
    // loading scene reads.
    game::GameController::Get()->ChangeLevel("MainMenu");
    EXPECT_EQ(Get(rig.prefs(), Keys::LastScene), "GameScene");
    EXPECT_EQ(Get(rig.prefs(), Keys::LoadTargetScene),
              static_cast<int>(game::SceneNames::MainMenu));
    ASSERT_TRUE(rig.RunUntil("Loading", 0.1));
    // Loading holds for about a second, so the limit is set slightly above that.
    EXPECT_TRUE(rig.RunUntil("MainMenu", 1.2));
}

TEST(MenuFlow, FreshInstallHearsTheGameAtFullVolume) {
    // Starts right in the game scene, so no menu or settings screen has had a chance to store a
    // volume.
    MenuRig rig("GameScene");
    rig.h.Frames(3);
    auto* sound = game::GameController::Get()->SoundController;
    // The run controller holds the sound controller under another type, so a cast is needed to
    // reach the two volumes.
    auto* controller = dynamic_cast<game::SoundController*>(sound);
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->MusicVolume, 1.0f);
    EXPECT_FLOAT_EQ(controller->SfxVolume, 1.0f);
}

// Launch → intro → mode selection → main menu → story level 1 → win → continue → the map with
// level 2 open.
TEST(MenuFlow, EndToEndStoryWinUnlocksTheNextLevelOnTheMap) {
    MenuRig rig;
    OfferBothModes(rig);
    FirstLaunchToMainMenu(rig, "btnStory");
    auto* map = rig.Find<game::StoryLevelSelectorController>();
    ASSERT_NE(map, nullptr);
    // The map has popped in: a tap on the first level opens its popup.
    rig.h.Seconds(0.5);
    ASSERT_TRUE(rig.Tap("Level1"));
    rig.h.Seconds(0.5);
    ASSERT_TRUE(Active(rig, "LevelPopup"));
    ASSERT_TRUE(rig.Tap("btnPlayLevel"));
    ASSERT_TRUE(rig.RunUntil("Loading", 0.2));
    ASSERT_TRUE(rig.RunUntil("GameScene", 1.5));
    rig.h.Seconds(2);
    ASSERT_EQ(game::SessionData::Instance()->gameType, game::GameTypes::Story);
    // Reports the win directly, so the test depends neither on fighting skill nor on the length of
    // the level.
    game::EnemySpawn::Get()->LevelWin();
    // The advert's length comes from its settings, so the wait follows when they change; the 6 s
    // on top cover the end of the run and the panel.
    rig.h.Seconds(6 + game::DesktopAdSettings::Current().interstitialSeconds); // past the advert
    auto* hud = game::UIController::Get();
    ASSERT_TRUE(hud->GameOverPanel->IsVisible());
    hud->GameOverPanel->_resultContainer->btnContinue_clicked();
    ASSERT_TRUE(rig.RunUntil("MainMenu", 0.2));
    rig.h.Frames(2);
    // Winning the level at index 0 makes index 1 the highest open one.
    EXPECT_EQ(Get(rig.prefs(), Keys::maxLevelInStoryReached), 1);
    // The map found earlier went away with its scene, so it has to be looked up again; the old
    // pointer must not be used.
    map = rig.Find<game::StoryLevelSelectorController>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->_maxLevelReached, 1);
    EXPECT_FALSE(map->Areas[0]->Levels[1]->_blocked);
    EXPECT_GE(game::SaveData::Instance()->GetStarsInLevel(0), 1);
}

} // namespace
