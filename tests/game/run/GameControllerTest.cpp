/*
 * Exercises a GameController from its first frame to the end of a run and checks the calls it
 * makes on the parts around it. A test builds a RunScene, whose setup callback changes stored
 * values before the controller starts; the first s.h.Frame() starts it, and later frames move the
 * engine's time on. The fakes write into one journal, so a test takes the journal's length as a
 * mark, acts, and compares the entries after the mark or their time stamps. The last test does
 * without that scene and counts allocations instead.
 */
#include "engine/Error.h"
#include "game/actions/Actions.h"
#include "tests/game/run/RunDoubles.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace runtest;
using game::GameController;

namespace {

constexpr double Frame = 1.0 / 60.0;

// A stage of the end of the run starts on the first scheduler tick after its delay has run
// out, and the delays sum float frame times: never early, at most three frames late in all.
void ExpectStageAt(double elapsed, double nominal) {
    // The small margin absorbs rounding in the summed times. An entry missing from the journal has
    // time -1, which makes elapsed negative and fails here.
    EXPECT_GE(elapsed, nominal - 1e-6);
    // Three late frames are allowed, and half a frame more for rounding: a stage due at 3.0 s may
    // come as late as about 3.058 s.
    EXPECT_LE(elapsed, nominal + 3.5 * Frame);
}

// ------------------------------------------------------------------ start of the run

TEST(GameControllerStart, StartWiresControlsLoadsProgressAndStartsTheWorld) {
    // The rows separate the two sources of the background: an endless run takes it from the skin
    // (0 or 3), a story run from the area (2) although its skin is 3. The super attacks button is
    // off for skin 0 and on for skin 3.
    struct Case {
        GameTypes type;
        int skin, area;
        const char* background;
        bool superAttacksButtonActive;
    };
    const Case cases[] = {
        {GameTypes::Endless, 0, 2, "background.Set 0", false},
        {GameTypes::Endless, 3, 2, "background.Set 3", true},
        {GameTypes::Story, 3, 2, "background.Set 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "skin " << c.skin << " story " << (c.type == GameTypes::Story));
        // The setup runs while the scene is built, before the controller's first frame. The stored
        // counters differ from one another, so a value loaded into the wrong field shows up.
        RunScene s([&](RunRig& r) {
            r.store->type = c.type;
            r.store->skinV = c.skin;
            r.store->area = c.area;
            r.store->exp = 450;
            r.store->bigV = 4;
            r.store->sprayV = 5;
            r.store->boxV = 6;
            r.store->nearDeathV = 7;
            r.store->recordV = 8;
        });
        // Start must put the time scale back to 1, so it is first moved away from that value.
        s.h->time().timeScale = 0.5f;
        s.h.Frame();
        GameController* gc = s.gc();
        RunRig& r = s.rig;

        EXPECT_TRUE(gc->gameStarted);
        EXPECT_EQ(s.h->targetFrameRate, 60);
        EXPECT_EQ(s.h->time().timeScale, 1.0f);
        for (engine::GameObject* go : {r.gameUI, r.weapons, r.pickups, r.playerObject, r.popup})
            EXPECT_TRUE(go->activeSelf()) << go->name();
        EXPECT_EQ(r.hud->superAttacksButton->activeSelf(), c.superAttacksButtonActive);

        const Journal& log = s.log();
        EXPECT_EQ(log.Count("spawn.initialize"), 1);
        // Weapons are initialized before they are updated, and the skin manager gets the player's
        // skeleton before it is told which skin to put on it.
        EXPECT_LT(log.IndexOf("weapons.Initialize"), log.IndexOf("weapons.UpdateWeapons"));
        EXPECT_LT(log.IndexOf("skins.SetSkeleton player"),
                  log.IndexOf("skins.SetSkin " + std::to_string(c.skin)));
        EXPECT_EQ(log.Count(c.background), 1);
        EXPECT_EQ(log.Count("ach.Load"), 1);
        EXPECT_EQ(log.Count("player.SetSpeed"), 1);
        EXPECT_EQ(log.Count("sound.AdjustSound 0.25"), 1);
        EXPECT_EQ(log.Count("sound.AdjustMusic 0.75"), 1);

        EXPECT_EQ(gc->Experience(), 450);
        // 450 / 300 gives a raw level of 1, whose cap is 300; 450 is above that cap, so the run
        // starts at level 2.
        EXPECT_EQ(gc->ActualLevel(), 2);
        EXPECT_EQ(gc->BigZombieKills(), 4);
        EXPECT_EQ(gc->sprayKills, 5);
        EXPECT_EQ(gc->boxPickups, 6);
        EXPECT_EQ(gc->nearDeathKills, 7);
        EXPECT_EQ(gc->GetOneRunKillRecord(), 8);
        EXPECT_EQ(gc->ProjectilePool, nullptr);
        // The rig assigns neither of these two; the controller has to find the components on its
        // own object.
        EXPECT_EQ(gc->superAttacksController, r.super);
        EXPECT_EQ(gc->audioSource, r.ownSource);

        // Every HUD button reaches the player; the air strike reaches the air strike.
        size_t mark = log.entries.size();
        r.buttons->PressAll();
        EXPECT_EQ(log.Since(mark),
                  (std::vector<std::string>{
                      "player.MoveLeft 1", "player.MoveLeft 0", "player.MoveRight 1",
                      "player.MoveRight 0", "player.Fire 1", "player.Fire 0", "player.PickItem 1",
                      "player.PickItem 0", "super.AirStrike 1", "super.AirStrike 0"}));
        // The player's own events reach the HUD's ammo counter and pickup button.
        mark = log.entries.size();
        r.player->ammoChanged.Raise(r.player, CounterChangeEventArgs(9));
        r.player->pickupChanged.Raise(r.player, PickupButtonChangeEventArgs(true));
        EXPECT_EQ(log.Since(mark),
                  (std::vector<std::string>{"ammo.UpdateCounter 9", "pick.UpdateButton 1"}));
    }
}

TEST(GameControllerStart, ExperienceAndLevelAreRaisedAtStartAndAgainOnTheFirstFrame) {
    std::vector<float> levels, exps;
    // The handlers are added in the setup because the first events are raised while the controller
    // starts, too early for a handler added after the first frame.
    RunScene s([&](RunRig& r) {
        r.store->exp = 301;
        r.gc->OnLevelChanged.Add(
            [&](Sender, const CounterChangeEventArgs& e) { levels.push_back(e.value); });
        r.gc->OnExperienceChanged.Add(
            [&](Sender, const CounterChangeEventArgs& e) { exps.push_back(e.value); });
    });
    s.h.Frames(3);
    // Load: the raw level (1), the level-up (2); then the first frame's refresh.
    EXPECT_EQ(levels, (std::vector<float>{1, 2, 2}));
    EXPECT_EQ(exps, (std::vector<float>{301, 301}));
}

TEST(GameControllerStart, GetFallsBackToTheObjectTaggedGameController) {
    RunScene s;
    EXPECT_EQ(GameController::Get(), s.gc());
    // With the stored pointer cleared, Get has to search by tag and then store what it found,
    // which the next two checks show.
    GameController::instance = nullptr;
    EXPECT_EQ(GameController::Get(), s.gc());
    EXPECT_EQ(GameController::instance, s.gc());
    // Scene change: the controller is destroyed and nothing tagged remains.
    s.h->LoadScene("Loading");
    s.h.Frame();
    EXPECT_EQ(GameController::instance, nullptr);
    EXPECT_EQ(GameController::Get(), nullptr);
}

// ------------------------------------------------------------------ levels

TEST(GameControllerLevels, LevelAtRunStartFollowsThe300PointSteps) {
    struct Case {
        int64_t experience;
        int level;
    };
    // The rows sit on both sides of the first steps: 300 is still level 1 and 301 is level 2; 600
    // does not exceed the cap of its raw level 2, while 601 does and becomes level 3. 150 has raw
    // level 0, whose cap is 0, so it rises to 1.
    const Case cases[] = {{0, 1},   {1, 1},   {150, 1}, {299, 1}, {300, 1},
                          {301, 2}, {599, 2}, {600, 2}, {601, 3}, {3000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experience);
        RunScene s([&](RunRig& r) { r.store->exp = c.experience; });
        s.h.Frame();
        EXPECT_EQ(s.gc()->ActualLevel(), c.level);
        // The level is computed only at the start: experience gained now does not move it.
        s.gc()->AddExperience(1000);
        s.h.Frame();
        // Starting from 0, the total is now 1000, which would be level 4 if it were computed
        // again; the level stays at 1.
        EXPECT_EQ(s.gc()->ActualLevel(), c.level);
        EXPECT_EQ(s.gc()->Experience(), c.experience + 1000);
        EXPECT_EQ(s.gc()->Experiencegained(), 1000);
    }
}

// These helpers give the value before the level-up step, which is why 150 yields 0 here but level
// 1 in the test above. An experience of exactly 0 is a special case with raw level 1.
TEST(GameControllerLevels, RawLevelAndCapHelpers) {
    struct Case {
        int64_t exp;
        int raw;
    };
    const Case cases[] = {{0, 1}, {150, 0}, {299, 0}, {300, 1}, {600, 2}, {601, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(GameController::GetActualLevel(c.exp), c.raw) << c.exp;
    EXPECT_EQ(GameController::GetLevelCap(1), 300);
    EXPECT_EQ(GameController::GetLevelCap(10), 3000);
    // Past 7,158,278 levels a 32-bit product would turn negative (and every start would
    // level up); the cap is computed in 64 bits.
    EXPECT_EQ(GameController::GetLevelCap(10'000'000), 3'000'000'000LL);
    // 2 to the power 50 divided by 300 is about 3.75e12, more than an int holds, so the level is
    // held at the largest int instead of wrapping.
    EXPECT_EQ(GameController::GetActualLevel(int64_t{1} << 50), std::numeric_limits<int>::max());
}

// ------------------------------------------------------------------ kills

TEST(GameControllerKills, KillsCountByKindAndWeaponBeforeTheKillEvent) {
    // expected is the complete journal of one kill, in order: achievements for the kind of kill
    // first, then the combo and its air strike check, the HUD's kill counter, and the totals.
    struct Case {
        const char* name;
        EnemyTypes enemy;
        WeaponTypes weapon;
        bool nearDeath, undamaged;
        std::vector<std::string> expected;
    };
    // Stored lifetime counters: big 4, spray 5, near death 7, total kills 100.
    const Case cases[] = {
        {"plain kill",
         EnemyTypes::Basic,
         WeaponTypes::Pistol,
         false,
         false,
         {"combo.SetCombo 1", "super.CheckAirstrike 1", "ach.COMBO_ACHIEVEMENT 1",
          "kills.UpdateCounter 1", "ach.TOTAL_KILLS_ACHIEVEMENT 101",
          "ach.ONERUN_KILLS_ACHIEVEMENT 1"}},
        {"big by spray, near death and undamaged",
         EnemyTypes::Big,
         WeaponTypes::Spray,
         true,
         true,
         {"ach.BIGZOMBIE_KILLS_ACHIEVEMENT 5", "ach.SPRAY_KILLS_ACHIEVEMENT 6",
          "ach.NEARDEATH_KILLS_ACHIEVEMENT 8", "ach.UNDAMAGED_KILLS_ACHIEVEMENT 1",
          "combo.SetCombo 1", "super.CheckAirstrike 1", "ach.COMBO_ACHIEVEMENT 1",
          "kills.UpdateCounter 1", "ach.TOTAL_KILLS_ACHIEVEMENT 101",
          "ach.ONERUN_KILLS_ACHIEVEMENT 1"}},
        {"boss by the air strike's rain",
         EnemyTypes::Ultra,
         WeaponTypes::AcidRain,
         false,
         true,
         {"ach.UNDAMAGED_KILLS_ACHIEVEMENT 1", "combo.SetCombo 1", "super.CheckAirstrike 1",
          "ach.COMBO_ACHIEVEMENT 1", "kills.UpdateCounter 1", "ach.TOTAL_KILLS_ACHIEVEMENT 101",
          "ach.ONERUN_KILLS_ACHIEVEMENT 1"}},
    };
    // In the second row the lifetime counters go up before they are reported: big 4 to 5, spray 5
    // to 6, near death 7 to 8. In the third row the weapon is AcidRain, yet the air strike count
    // still grows, because that depends on raining(), which is false in this scene.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene s([](RunRig& r) {
            r.store->bigV = 4;
            r.store->sprayV = 5;
            r.store->nearDeathV = 7;
            r.store->totalV = 100;
        });
        s.h.Frame();
        s.rig.player->nearDeath = c.nearDeath;
        s.rig.player->undamaged = c.undamaged;
        const size_t mark = s.log().entries.size();
        s.gc()->OnZombieDeath(c.enemy, c.weapon);
        // Whole lists are compared, so an extra call or a changed order fails as well as a missing
        // one.
        EXPECT_EQ(s.log().Since(mark), c.expected);
        EXPECT_EQ(s.gc()->Zombieskilled(), 1);
        EXPECT_EQ(s.gc()->GetCurrentRunKills(), 1);
    }
}

TEST(GameControllerKills, KillAndBrainEventsReuseOnePayload) {
    RunScene s;
    s.h.Frame();
    GameController* gc = s.gc();
    // Both events pass a reference to the controller's one tempCounterChangeEvent, and the next
    // event overwrites it. A handler must therefore read the value during the call; here values
    // keeps copies, while seen keeps addresses for the comparison.
    std::vector<const CounterChangeEventArgs*> seen;
    std::vector<float> values;
    auto record = [&](Sender sender, const CounterChangeEventArgs& e) {
        EXPECT_EQ(sender, gc);
        seen.push_back(&e);
        values.push_back(e.value);
    };
    gc->AddOnEnemyKillsChanged(record);
    gc->AddOnBrainPickedUp(record);
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Uzi);
    gc->OnZombieDeath(EnemyTypes::Fast, WeaponTypes::Uzi);
    gc->OnBrainPickup();
    EXPECT_EQ(values, (std::vector<float>{1, 2, 1}));
    for (const CounterChangeEventArgs* p : seen)
        EXPECT_EQ(p, &gc->tempCounterChangeEvent);
    // A handler that is removed hears nothing more.
    const engine::HandlerId id = gc->AddOnEnemyKillsChanged(record);
    gc->RemoveOnEnemyKillsChanged(id);
    // record is still registered once from above, so this kill adds one value to the three, 4 in
    // all; a failed removal would make it 5.
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Uzi);
    EXPECT_EQ(values.size(), 4u);
}

TEST(GameControllerKills, PickupsAndAirStrikeFeedRecordAndAchievements) {
    RunScene s([](RunRig& r) {
        r.store->brainsV = 10;
        r.store->diamondsV = 1;
        r.store->boxV = 2;
    });
    s.h.Frame();
    GameController* gc = s.gc();
    gc->OnBrainPickup();
    gc->OnBrainPickup();
    gc->OnDiamondPickup(5);
    gc->OnBoxPickup();
    gc->OnAirstrike(); // not near death: no check
    s.rig.player->nearDeath = true;
    gc->OnAirstrike();
    // The run's own count starts at 0 and reaches 2. The stored total goes from 10 to 12 at the
    // same time, without waiting for a save.
    EXPECT_EQ(gc->BrainsPickedUp(), 2);
    EXPECT_EQ(s.rig.store->brainsV, 12);
    EXPECT_EQ(s.rig.store->diamondsV, 6);
    EXPECT_EQ(s.log().Count("ach.BOXPICKUP_ACHIEVEMENT 3"), 1);
    EXPECT_EQ(s.log().Count("ach.NEARDEATH_AIRSTRIKE_ACHIEVEMENT"), 1);
    // In memory only, until the end of the run or an explicit save.
    EXPECT_EQ(s.log().Count("store.Save"), 0);
    // This call adds to the stored total and saves at once: 12 + 100 = 112.
    gc->AddMoreBrainsAndSavePlayerData(100);
    EXPECT_EQ(s.log().Count("store.Save"), 1);
    EXPECT_EQ(s.rig.store->brainsV, 112);

    int specials = 0;
    gc->OnSpecialCharacterAbilityActivated.Add([&](Sender, const EventArgs&) { ++specials; });
    gc->OnCharacterSpecialAbilityActivated();
    EXPECT_EQ(specials, 1);
}

// ------------------------------------------------------------------ the combo

TEST(GameControllerCombo, ComboSurvivesGapsUpToComboDurationOfLevelTime) {
    RunScene s;
    s.h.Frame();
    GameController* gc = s.gc();
    int resets = 0;
    gc->AddOnComboReset([&](Sender, const EventArgs&) { ++resets; });
    // Quarter-second frames keep level time exact, so the 6.0 s edge is exact.
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    s.h.Frames(24, 0.25f); // 6.0 s: not more than comboDuration
    EXPECT_EQ(resets, 0);
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    EXPECT_EQ(gc->currentCombo, 2);
    EXPECT_EQ(gc->CurrenctComboAirStrike(), 2);

    s.h.Frames(25, 0.25f); // 6.25 s: expired
    EXPECT_EQ(gc->currentCombo, 0);
    EXPECT_EQ(gc->CurrenctComboAirStrike(), 0);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(s.log().Count("combo.SetCombo 0"), 1);
    // The reset repeats on every frame until the next kill, which starts a new combo at 1.
    s.h.Frames(3, 0.25f);
    EXPECT_EQ(resets, 4);
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    EXPECT_EQ(gc->currentCombo, 1);
    // After the new kill the gap is short again, so the repeated resets stop and the count stays
    // at 4.
    s.h.Frame();
    EXPECT_EQ(resets, 4);
}

TEST(GameControllerCombo, ComboDoesNotExpireWhilePaused) {
    RunScene s;
    s.h.Frame();
    GameController* gc = s.gc();
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    gc->Pause();
    // Level time stands still during the pause, so these 20 s do not count. The gap between the
    // two kills is about 5.5 s, below the 6 s limit, and the second kill continues the combo.
    s.h.Seconds(20);
    EXPECT_EQ(gc->currentCombo, 1);
    gc->Resume();
    s.h.Seconds(5.5);
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    EXPECT_EQ(gc->currentCombo, 2);
}

TEST(GameControllerCombo, DuringTheRainKillsGrowTheComboButNotTheAirStrikeCount) {
    RunScene s;
    s.h.Frame();
    GameController* gc = s.gc();
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    // While raining() is true the combo goes on growing, 1 + 1 + 3 = 5, but the air strike count
    // stays at 1. CheckAirstrike is still called for both kills and once for incrementCombo(3),
    // with the unchanged 1, which makes three entries.
    s.rig.super->rain = true;
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    gc->incrementCombo(3);
    EXPECT_EQ(gc->currentCombo, 5);
    EXPECT_EQ(gc->CurrenctComboAirStrike(), 1);
    EXPECT_EQ(s.log().Count("super.CheckAirstrike 1"), 3);
}

// ------------------------------------------------------------------ pause

TEST(GameControllerPause, PauseStopsTimeAndResumeRestoresIt) {
    namespace U = GameScripts::Utilities;
    RunScene s;
    s.h.Frame();
    GameController* gc = s.gc();
    std::vector<bool> states;
    gc->onPauseStateChanged.Add([&](bool p) { states.push_back(p); });
    int ran = 0;
    U::Actions::AddAction(
        U::Actions::Sequence({U::Actions::Delay(1.0f), U::Actions::Run([&ran] { ++ran; })}));

    // The second Pause must not store the time scale again: it would store 0, and Resume would
    // then bring back 0.
    gc->Pause();
    gc->Pause(); // changes nothing
    EXPECT_TRUE(gc->IsPaused());
    EXPECT_EQ(s.h->time().timeScale, 0.0f);
    s.h.Seconds(5);
    EXPECT_EQ(ran, 0); // the scheduler stands still

    gc->TooglePause();
    gc->Resume(); // changes nothing
    EXPECT_FALSE(gc->IsPaused());
    EXPECT_EQ(s.h->time().timeScale, 1.0f);
    s.h.Seconds(1.1);
    EXPECT_EQ(ran, 1);

    // Resume brings back whatever time scale was in force before the pause.
    s.h->time().timeScale = 0.5f;
    gc->TooglePause();
    EXPECT_EQ(gc->savedTimeScale, 0.5f);
    gc->Resume();
    EXPECT_EQ(s.h->time().timeScale, 0.5f);

    // Four real changes are reported. The repeated Pause and the repeated Resume add nothing,
    // which also keeps the counts below at 2.
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(s.log().Count("sound.Pause"), 2);
    EXPECT_EQ(s.log().Count("sound.Resume"), 2);
    EXPECT_EQ(s.log().Count("pickups.Pause"), 2);
    EXPECT_EQ(s.log().Count("pickups.Resume"), 2);
}

// ------------------------------------------------------------------ end of the run

struct EndCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits or underscores.
    const char* name;
    bool win;
    // When false, no ad implementation is installed and the panel comes without waiting for an
    // advert.
    bool adsPresent;
};

class GameControllerEnd : public testing::TestWithParam<EndCase> {};

TEST_P(GameControllerEnd, EndOfRunStagesComeAtTheirTimes) {
    const EndCase c = GetParam();
    // Declared before the scene so that it is destroyed after it: the global ad instance points
    // here until RunScene's destructor clears it.
    RecordingAds ads;
    RunScene s([](RunRig& r) {
        r.store->type = GameTypes::Story;
        r.store->storyLevel = 4;
        r.store->exp = 900;
        r.store->totalV = 50;
        r.store->deathsV = 2;
        r.store->recordV = 1;
    });
    ads.log = &s.log();
    if (c.adsPresent)
        IAdsImplementation::SetInstance(&ads);
    GameController* gc = s.gc();
    int gameEnds = 0;
    // Stays at -1 if the event is not raised, which then fails the time check.
    double endAt = -1;
    gc->AddOnGameEnd([&](Sender sender, const EventArgs&) {
        EXPECT_EQ(sender, gc);
        EXPECT_EQ(s.h->time().timeScale, 1.0f);
        endAt = s.now();
        ++gameEnds;
    });
    s.h.Frame();
    gc->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    gc->OnZombieDeath(EnemyTypes::Big, WeaponTypes::Spray);
    gc->OnBrainPickup();
    gc->AddExperience(40);
    s.h.Frame();

    const size_t mark = s.log().entries.size();
    const double t0 = s.now();
    gc->InitGameOver(c.win);
    // At once: the unlock (a win only) before anything else, the death event, the player
    // stopped, the music silenced, input unwired and the HUD hidden.
    std::vector<std::string> atOnce = {"combo.onPlayerDeath", "player.MoveLeft 0",
                                       "sound.StopMusic", "sound.SetSoundPitch 0.500000"};
    if (c.win)
        atOnce.insert(atOnce.begin(), "store.UnlockLevel 4");
    EXPECT_EQ(s.log().Since(mark), atOnce);
    EXPECT_FALSE(s.rig.gameUI->activeSelf());
    EXPECT_FALSE(s.rig.hud->bossBar->activeSelf());
    size_t m2 = s.log().entries.size();
    // PressAll raises the events directly, so the hidden HUD does not matter. The player's
    // controls are no longer connected; the air strike still is.
    s.rig.buttons->PressAll();
    EXPECT_EQ(s.log().Since(m2),
              (std::vector<std::string>{"super.AirStrike 1", "super.AirStrike 0"}));

    // At 2.9 s the first delayed stage, due at 3.0 s, must not have begun. The next wait goes to
    // about 5.9 s, past the last stage at 4.5 s.
    s.h.Seconds(2.9);
    EXPECT_EQ(s.log().Count("store.Save"), 0);
    EXPECT_EQ(s.log().Count("hud.ShowGameOverPanel"), 0);
    s.h.Seconds(3.0);

    const std::string panel = std::string("hud.ShowGameOverPanel type=1 win=") + B(c.win) +
                              " kills=2 coins=1 health=80/100";
    const Journal& log = s.log();
    EXPECT_EQ(log.Count("ads.ShowInterstitialLevelEnd"), c.adsPresent ? 1 : 0);
    EXPECT_EQ(log.Count("store.Save"), 1);
    // Stored values plus this run: experience 900 + 40, deaths 2 + 1, total kills 50 + 2, and a
    // record raised from 1 to 2. The expected deaths are the same for a win, so a won run counts
    // there too.
    EXPECT_EQ(log.Count("store.Save exp=940 deaths=3 total=52 record=2 big=1 spray=1 box=0 "
                        "near=0 brains=1"),
              1);
    EXPECT_EQ(log.Count("social.UpdateScore 2"), 1);
    ExpectStageAt(log.TimeOf("store.Save") - t0, 3.0);
    // The delays follow one another: 3.0 s to the save, 0.8 s more to the music, and 0.7 s more to
    // OnGameEnd.
    ExpectStageAt(log.TimeOf("sound.GetFreeAudioSource") - t0, 3.8);
    // The search starts at the save because the prefix sound.Stop also matches the sound.StopMusic
    // entry written when the sequence began.
    EXPECT_LT(log.IndexOf("sound.Stop", log.IndexOf("store.Save")),
              log.IndexOf("sound.GetFreeAudioSource"));
    EXPECT_TRUE(s.rig.freeSource->isPlaying());
    EXPECT_EQ(s.rig.freeSource->clip(), s.rig.music);
    EXPECT_FALSE(s.rig.freeSource->loop());
    EXPECT_EQ(gameEnds, 1);
    ExpectStageAt(endAt - t0, 4.5);
    EXPECT_TRUE(gc->onGameOver);

    if (c.adsPresent) {
        // The panel waits for the advert; OnGameEnd did not.
        EXPECT_EQ(log.Count("hud.ShowGameOverPanel"), 0);
        // Ending the advert runs the held callback at once, so the panel and then the banner
        // appear within this call, with no frame in between.
        ads.EndAdvert();
    } else {
        ExpectStageAt(log.TimeOf("hud.ShowGameOverPanel") - t0, 3.0);
    }
    EXPECT_EQ(log.Count(panel), 1);
    EXPECT_EQ(log.Count("ads.ShowBanner"), c.adsPresent ? 1 : 0);
    if (c.adsPresent) {
        EXPECT_LT(log.IndexOf("hud.ShowGameOverPanel"), log.IndexOf("ads.ShowBanner"));
    }

    // OnGameEnd at 4.5 s, and only once however long the scene stays.
    s.h.Seconds(10);
    EXPECT_EQ(gameEnds, 1);
    EXPECT_EQ(log.Count("store.Save"), 1);
    EXPECT_EQ(log.Count("hud.ShowGameOverPanel"), 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, GameControllerEnd,
                         testing::Values(EndCase{"LossNoAds", false, false},
                                         EndCase{"WinNoAds", true, false},
                                         EndCase{"LossWithAds", false, true},
                                         EndCase{"WinWithAds", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameControllerEndTiming, GameEndComesAt4Point5Seconds) {
    RunScene s;
    double endAt = -1;
    s.h.Frame();
    s.gc()->AddOnGameEnd([&](Sender, const EventArgs&) { endAt = s.now(); });
    const double t0 = s.now();
    s.gc()->InitGameOver(false);
    s.h.Seconds(6);
    ExpectStageAt(endAt - t0, 4.5);
}

TEST(GameControllerEndTiming, SecondGameOverOfARunIsIgnored) {
    // A win reported by the spawner while the player is dying: one sequence, one save.
    RunScene s([](RunRig& r) { r.store->deathsV = 5; });
    s.h.Frame();
    int ends = 0, deaths = 0;
    s.gc()->AddOnGameEnd([&](Sender, const EventArgs&) { ++ends; });
    s.gc()->OnPlayerDeath.Add([&](Sender, const EventArgs&) { ++deaths; });
    s.gc()->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    // The first result stands: the panel shows win=1 even though a loss is reported 1 s later.
    s.gc()->InitGameOver(true);
    s.h.Seconds(1);
    s.gc()->InitGameOver(false);
    s.h.Seconds(4);
    // By now, 5 s in, the sequence has finished, and a direct call must not start it again either.
    s.gc()->ShowDeadPanel(true, false);
    s.h.Seconds(4);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(s.log().Count("hud.ShowGameOverPanel"), 1);
    EXPECT_EQ(s.log().Count("hud.ShowGameOverPanel type=0 win=1"), 1);
    EXPECT_EQ(s.log().Count("store.Save"), 1);
    // 5 stored deaths become 6 and the one kill is added once, so the repeated calls do not count
    // again.
    EXPECT_EQ(s.rig.store->deathsV, 6);
    EXPECT_EQ(s.rig.store->totalV, 1);
}

TEST(GameControllerEndTiming, EqualledRecordIsNotPosted) {
    // Two kills match the stored 2. Posting needs a higher number, as in the end-of-run test,
    // where 2 beats a stored 1.
    RunScene s([](RunRig& r) { r.store->recordV = 2; });
    s.h.Frame();
    s.gc()->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    s.gc()->OnZombieDeath(EnemyTypes::Basic, WeaponTypes::Pistol);
    s.gc()->InitGameOver(false);
    s.h.Seconds(5);
    EXPECT_EQ(s.log().Count("social.UpdateScore"), 0);
    EXPECT_EQ(s.rig.store->recordV, 2);
}

TEST(GameControllerEndTiming, ShowDeadPanelWithParamSkipsTheMusicWait) {
    RunScene s;
    s.h.Frame();
    // No frame is run after this call, so what is checked below happened inside it.
    s.gc()->ShowDeadPanel(true, false);
    // Music at once; OnGameEnd 0.7 s later.
    EXPECT_EQ(s.log().Count("sound.GetFreeAudioSource"), 1);
    EXPECT_TRUE(s.rig.freeSource->isPlaying());
    // With the first argument true the order is turned round: the music comes before the save,
    // while in the normal sequence it follows 0.8 s later.
    EXPECT_LT(s.log().IndexOf("sound.GetFreeAudioSource"), s.log().IndexOf("store.Save"));
}

TEST(GameControllerEndTiming, SceneChangeDropsThePendingSequenceAndALateAdvertEnd) {
    RecordingAds ads;
    RunScene s;
    ads.log = &s.log();
    IAdsImplementation::SetInstance(&ads);
    s.h.Frame();
    s.gc()->InitGameOver(false);
    // 3.2 s lies between the save and advert at 3.0 s and the music at 3.8 s, with room for the
    // few frames a stage may be late.
    s.h.Seconds(3.2); // the interstitial is open, the music stage is pending
    ASSERT_EQ(s.log().Count("ads.ShowInterstitialLevelEnd"), 1);
    s.h->LoadScene("Loading");
    s.h.Frame();
    // The scene change must take the waiting steps out of the scheduler, or they would come due
    // during the 3 s run below.
    EXPECT_TRUE(GameScripts::Utilities::Actions::actionsPending.empty());
    ads.EndAdvert(); // the controller is gone: the callback finds nothing to show
    s.h.Seconds(3);
    EXPECT_EQ(s.log().Count("hud.ShowGameOverPanel"), 0);
    EXPECT_EQ(s.log().Count("sound.GetFreeAudioSource"), 0);
    EXPECT_EQ(s.log().Count("ads.ShowBanner"), 0);
}

// ------------------------------------------------------------------ small operations

TEST(GameControllerOps, AudioSourceLifeBarAndSoundSettings) {
    RunScene s;
    s.h.Frame();
    GameController* gc = s.gc();
    EXPECT_EQ(gc->GetAudioSource(), s.rig.ownSource);
    // GetAudioSource hands out the controller's own source while that is idle. Once it plays there
    // is no second one, and the call throws instead of returning null.
    s.rig.ownSource->SetClip(s.rig.music);
    s.rig.ownSource->Play();
    ASSERT_TRUE(s.rig.ownSource->isPlaying());
    try {
        gc->GetAudioSource();
        ADD_FAILURE() << "a busy source was handed out";
    } catch (const engine::GameError& e) {
        EXPECT_STREQ(e.what(), "GameController: Out of pooled AudioSource instances.");
    }

    // 80 of 100 health gives a fill of 0.8. With a maximum of 0 the fill is set to 0 instead of
    // the result of a division by zero.
    FakeFill fill;
    gc->healthBar = &fill;
    gc->UpdateLifeBar();
    EXPECT_FLOAT_EQ(fill.amount, 0.8f);
    s.rig.player->maxHp = 0; // no NaN into the fill
    gc->UpdateLifeBar();
    EXPECT_EQ(fill.amount, 0.0f);

    gc->SaveSoundSettings(0.1f, 0.9f);
    EXPECT_FLOAT_EQ(s.rig.store->sound, 0.1f);
    EXPECT_FLOAT_EQ(s.rig.store->music, 0.9f);
    gc->LoadSoundSettings();
    EXPECT_EQ(s.log().Count("sound.AdjustSound 0.1"), 1);
    EXPECT_EQ(s.log().Count("sound.AdjustMusic 0.9"), 1);
}

TEST(GameControllerOps, ChangeLevelRecordsTheTargetAndLoadsTheLoadingScene) {
    RecordingAds ads;
    {
        // The block ends this scene before the next one begins. Its destructor removes the ad
        // instance, so the second scene runs without ads.
        RunScene s;
        ads.log = &s.log();
        IAdsImplementation::SetInstance(&ads);
        s.h.Frame();
        // A stopped clock, as after a pause, lets the test see that a real level change puts the
        // scale back to 1.
        s.h->time().timeScale = 0;
        s.gc()->ChangeLevel("Nowhere");
        s.h.Frame();
        EXPECT_EQ(s.h->activeScene(), "GameScene");
        EXPECT_EQ(s.log().Count("flow.GoNextScene"), 0);

        s.gc()->ChangeLevel("Shop");
        EXPECT_EQ(s.h->time().timeScale, 1.0f);
        // The target travels as a number, 3 for Shop, while the scene loaded next is Loading; the
        // rig registers no Shop scene.
        EXPECT_EQ(s.log().Count("flow.GoNextScene 3"), 1);
        EXPECT_EQ(s.log().Count("ads.HideBanner"), 1);
        s.h.Frame();
        EXPECT_EQ(s.h->activeScene(), "Loading");
    }
    {
        RunScene s;
        s.h.Frame();
        s.gc()->swichScene("Loading");
        s.h.Frame();
        EXPECT_EQ(s.h->activeScene(), "Loading");
    }
}

TEST(GameControllerOps, ExitGameForcesTheDeathAndCharSwapDressesTheNextCharacter) {
    RunScene s([](RunRig& r) { r.store->skinV = 6; });
    s.h.Frame();
    size_t mark = s.log().entries.size();
    s.gc()->ExitGame();
    EXPECT_TRUE(s.gc()->IsPaused());
    // The prefix leaves out what the pause itself logs. The damage of 160 is twice the fake
    // player's health of 80, and 21 is the number of the damage source.
    EXPECT_EQ(s.log().Since(mark, "player."),
              (std::vector<std::string>{"player.ForceDeath 1", "player.TakeDamage 160 21"}));

    mark = s.log().entries.size();
    s.gc()->CharSwap();
    // Skin 6 is the last of the 7 that FakeSkins reports, so the next one wraps round: (6 + 1) % 7
    // = 0.
    EXPECT_EQ(s.log().Since(mark),
              (std::vector<std::string>{"skins.ChangeSkin 0", "player.SetAllToSexyState"}));
    // The animator takes up the trigger when a frame is run. The game is still paused from
    // ExitGame, and the transition must happen all the same.
    s.h.Frame();
    EXPECT_TRUE(s.rig.skeletonAnimator->IsInState("Transformation"));
}

TEST(GameControllerOps, DebugKeys) {
    RunScene s;
    s.h.Frame();
    GameController* gc = s.gc();
    // The bindings are checked by hand while the key is down. The key is then released and another
    // frame run, so that one press does not reach into the next.
    auto press = [&](engine::Key k) {
        s.h->input().SetKey(k, true);
        gc->CheckDebugKeyBindings();
        s.h.Frame();
        s.h->input().SetKey(k, false);
        s.h.Frame();
    };
    press(engine::Key::C);
    EXPECT_EQ(gc->currentCombo, 5);
    press(engine::Key::Z);
    EXPECT_EQ(gc->Zombieskilled(), 5);
    EXPECT_EQ(gc->currentCombo, 10);
    press(engine::Key::R);
    // The weapon in hand goes from 3 to its StatsAmmo of 12 and is then replaced. The lookup asks
    // for the next type number, and the fake answers with its shotgun, which is logged as 0.
    EXPECT_EQ(s.rig.handWeapon.ammo, 12);
    EXPECT_EQ(s.log().Count("weapons.GetWeapon 2"), 1); // Pistol (1) + 1
    EXPECT_EQ(s.log().Count("player.SetWeapon 0"), 1);
    press(engine::Key::W);
    EXPECT_EQ(s.log().Count("store.UnlockLevel 0"), 1);
}

} // namespace

namespace {

TEST(GameControllerFrames, SteadyFramesOfARunAllocateNothing) {
    gmtest::Harness h;
    // The controller stands alone here, with no HUD, player or journal, because the journal builds
    // strings and would itself allocate. It has to run with those references unset.
    h->RegisterScene("GameScene", [](engine::Engine& e) {
        engine::GameObject* go = e.CreateObject("GameController");
        go->SetTag(std::string(GameController::TAG));
        go->AddComponent<GameController>();
    });
    h->LoadSceneNow("GameScene");
    GameController* gc = GameController::Get();
    ASSERT_NE(gc, nullptr);
    float lastKills = 0;
    gc->AddOnEnemyKillsChanged(
        [&](Sender, const CounterChangeEventArgs& e) { lastKills = e.value; });
    int resets = 0;
    gc->AddOnComboReset([&](Sender, const EventArgs&) { ++resets; });
    auto frames = [&](int n) {
        // With n = 600 the last kill is at frame 190. The 410 frames left, less 30 paused, are
        // about 6.3 s of level time, more than the 6 s a combo lasts, so it expires in this pass
        // too. With n = 1200 the last kill is at frame 790 and the pause falls among the kills.
        for (int i = 0; i < n; ++i) {
            // Kills, then a quiet stretch of 6.7 s in which the combo expires.
            if (i % 10 == 0 && i < n - 400)
                gc->OnZombieDeath(EnemyTypes::Big, WeaponTypes::Spray);
            if (i == n / 2)
                gc->Pause();
            if (i == n / 2 + 30)
                gc->Resume();
            h.Frame();
        }
    };
    // The first pass goes once through kills, pause and expiry and lets containers grow to the
    // size they need, so the count below covers the settled state.
    frames(600);
    const uint64_t before = gmtest::ThreadAllocationCount();
    frames(1200);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    // 20 kills in the first pass and 80 in the second give 100. This check and the next show that
    // kills and resets really took place.
    EXPECT_EQ(static_cast<int>(lastKills), gc->Zombieskilled());
    EXPECT_GT(resets, 0);
}

} // namespace
