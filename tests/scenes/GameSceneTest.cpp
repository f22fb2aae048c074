// The game scene as the program builds it, stepped frame by frame.
#include "scenes/GameScene.h"
#include "engine/Input.h"
#include "game/battlefield/BackgroundManager.h"
#include "game/bot/MrBoterino.h"
#include "game/hud/UIController.h"
#include "game/menus/SceneManagerCodedByTheWorstProgrammerInTheWorld.h"
#include "game/player/PlayerBehaviour.h"
#include "game/popups/GameOverPanelController.h"
#include "game/popups/PausePanel.h"
#include "game/popups/ResultContainerController.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/save/SessionData.h"
#include "game/services/AdsSettings.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemySpawn.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::GameController;

// The game scene in a headless engine with the program's modules, started as the command line
// would start it.
struct GameSceneRig {
    gmtest::Harness h;
    explicit GameSceneRig(scenes::LaunchOptions launch, uint64_t seed = 1) : h(seed) {
        scenes::Launch() = std::move(launch);
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        scenes::RegisterAll(h.engine());
        h->SetScreenSize({1280, 720});
        h->LoadSceneNow("GameScene");
    }
    ~GameSceneRig() { scenes::Launch() = {}; }
    GameController* gc() const { return GameController::Get(); }
    game::EnemySpawn* spawner() const { return game::EnemySpawn::Get(); }
    void PressBack() {
        h->input().SetKey(engine::Key::Escape, true);
        h.Frame();
        h->input().SetKey(engine::Key::Escape, false);
        h.Frame();
    }
    int LiveObjects() {
        int n = 0;
        for (engine::GameObject* o : h->objects())
            if (o && !o->destroyed())
                ++n;
        return n;
    }
    // The living zombies out on the street.
    int ZombiesOut() const {
        int n = 0;
        engine::Transform* t = spawner()->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            engine::GameObject* z = t->GetChild(i)->gameObject();
            if (z->activeInHierarchy() && !z->GetComponent<game::EnemyAI>()->isDead())
                ++n;
        }
        return n;
    }
};

scenes::LaunchOptions Bot() {
    scenes::LaunchOptions o;
    o.autoplay = true;
    return o;
}

TEST(GameScene, CommandLineChoosesTheRunAndTheBot) {
    struct Case {
        const char* mode;
        int level;
        bool autoplay;
        game::GameTypes type;
        int storyIndex, area;
    } cases[] = {
        {"", -1, false, game::GameTypes::Endless, 0, 0},
        {"story", 1, true, game::GameTypes::Story, 0, 0},
        {"story", 8, false, game::GameTypes::Story, 7, 1},
        // Past the last level of the map: the last one.
        {"story", 100, false, game::GameTypes::Story, scenes::kStoryLevels - 1,
         game::CharacterCount - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.level);
        GameSceneRig rig({c.autoplay, c.mode, c.level, ""});
        rig.h.Frame();
        game::SessionData* session = game::SessionData::Instance();
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->gameType, c.type);
        EXPECT_EQ(session->ActualStoryLevel, c.storyIndex);
        EXPECT_EQ(session->ActualArea, c.area);
        EXPECT_EQ(rig.h->FindObjectOfType<game::MrBoterino>() != nullptr, c.autoplay);
        ASSERT_NE(rig.gc(), nullptr);
        EXPECT_TRUE(rig.gc()->gameStarted);
        // The story background is the level's area; the endless one the chosen character's.
        auto* background = dynamic_cast<game::BackgroundManager*>(rig.gc()->BackgroundController);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->currentIndex(), c.area);
    }
}

TEST(GameScene, TheRunControllerHasTheGameOverMusic) {
    GameSceneRig rig({});
    rig.h.Frames(2);
    ASSERT_NE(rig.gc()->GameOverMusic, nullptr);
    EXPECT_EQ(rig.gc()->GameOverMusic->name(), "GameOverMusic");
}

TEST(GameScene, BackKeyPausesAndResumesTheRun) {
    GameSceneRig rig(Bot());
    rig.h.Seconds(6);
    GameController* gc = rig.gc();
    auto* hud = game::UIController::Get();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->PausePanel, nullptr);
    ASSERT_GT(rig.ZombiesOut(), 0);
    EXPECT_FALSE(hud->PausePanel->IsVisible());

    rig.PressBack();
    EXPECT_TRUE(gc->IsPaused());
    EXPECT_EQ(rig.h->time().timeScale, 0.0f);
    EXPECT_TRUE(hud->PausePanel->IsVisible());
    // Nothing moves while paused: the zombies stand, the run's clock stops.
    engine::Transform* zombies = rig.spawner()->transform();
    std::vector<engine::Vector3> before;
    for (int i = 0; i < zombies->childCount(); ++i)
        before.push_back(zombies->GetChild(i)->position());
    const double levelTime = rig.h->time().timeSinceLevelLoad;
    rig.h.Seconds(2);
    for (int i = 0; i < zombies->childCount(); ++i)
        EXPECT_EQ(zombies->GetChild(i)->position().x, before[static_cast<size_t>(i)].x);
    EXPECT_EQ(rig.h->time().timeSinceLevelLoad, levelTime);

    rig.PressBack();
    EXPECT_FALSE(gc->IsPaused());
    EXPECT_EQ(rig.h->time().timeScale, 1.0f);
    EXPECT_FALSE(hud->PausePanel->IsVisible());
    rig.h.Seconds(1);
    EXPECT_GT(rig.h->time().timeSinceLevelLoad, levelTime + 0.9);
}

// Every pool of the scene is filled when the run starts: zombies, projectiles, casings,
// pickups, blood, trails and faders are recycled, so a run creates no object until its end.
TEST(GameScene, PoolsNeverGrowDuringARun) {
    GameSceneRig rig(Bot());
    rig.h.Seconds(1);
    game::EnemySpawn* spawner = rig.spawner();
    ASSERT_NE(spawner, nullptr);
    std::array<int, game::PooledEnemyKinds> created{};
    for (int k = 0; k < game::PooledEnemyKinds; ++k) {
        created[static_cast<size_t>(k)] = spawner->createdCount(k);
        EXPECT_EQ(created[static_cast<size_t>(k)],
                  spawner->MaxEnemyPoolSize[static_cast<size_t>(k)]);
    }
    const int objects = rig.LiveObjects();
    int maxOut = 0, kills = 0;
    GameController* gc = rig.gc();
    for (int s = 0; s < 240 && !gc->onGameOver; ++s) {
        rig.h.Seconds(0.5);
        maxOut = std::max(maxOut, rig.ZombiesOut());
        for (int k = 0; k < game::PooledEnemyKinds; ++k)
            ASSERT_EQ(spawner->createdCount(k), created[static_cast<size_t>(k)]) << "kind " << k;
        ASSERT_LE(rig.LiveObjects(), objects) << "at " << rig.h->time().time << " s";
        kills = gc->Zombieskilled();
    }
    // The run was a real one: zombies crowded the street and died.
    EXPECT_GE(maxOut, 4);
    EXPECT_GE(kills, 3);
}

// The run's report follows how a story level ended: a win reported by the spawner is "won"
// and rated in the record, a death is "died"; before either the run is still on "time".
TEST(GameScene, RunReportSaysHowTheStoryLevelEnded) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        GameSceneRig rig({false, "story", 2, ""});
        rig.h.Seconds(3);
        auto* report = rig.h->FindObjectOfType<scenes::RunReport>();
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->result(), "time");
        if (win) {
            rig.spawner()->LevelWin();
        } else {
            auto* player = dynamic_cast<game::PlayerBehaviour*>(rig.gc()->Player);
            ASSERT_NE(player, nullptr);
            player->SetForceDeath(true); // no continue offer
            player->TakeDamage({0, 0}, 10 * player->MaxHealth, game::WeaponTypes::GameGod);
        }
        rig.h.Seconds(10); // the end of the run, its advert and the panel
        EXPECT_TRUE(rig.gc()->onGameOver);
        EXPECT_EQ(report->result(), win ? "won" : "died");
        nlohmann::json summary;
        report->AddToSummary(summary);
        EXPECT_EQ(summary["result"], win ? "won" : "died");
        EXPECT_EQ(summary["story_level"], 2);
        game::SaveData* store = game::SaveData::Instance();
        EXPECT_EQ(store->GetStarsInLevel(1) > 0, win);
        EXPECT_EQ(summary["stars"], store->GetStarsInLevel(1)) << "the report rates as the panel";
        EXPECT_EQ(store->Data().deaths, 1);
    }
}

// The shipped data against a fresh record (level-0 weapons): the bot, standing in for a
// player, is still alive when the first horde has been cleared in most runs.
TEST(GameScene, ALevelZeroPlayerOutlivesTheFirstHorde) {
    const uint64_t seeds[] = {1, 2, 3, 4, 5, 6};
    int outlived = 0;
    for (uint64_t seed : seeds) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        GameSceneRig rig(Bot(), seed);
        game::EnemySpawn* spawner = rig.spawner();
        auto* player = dynamic_cast<game::PlayerBehaviour*>(rig.gc()->Player);
        ASSERT_NE(player, nullptr);
        for (int s = 0; s < 600 && spawner->stateIndex < 2 && !player->IsDead(); ++s)
            rig.h.Seconds(0.5);
        if (spawner->stateIndex >= 2 && !player->IsDead()) {
            EXPECT_EQ(spawner->hordeNumber, 1) << "a horde came and went";
            ++outlived;
        }
    }
    EXPECT_GE(outlived, 5) << "of " << std::size(seeds);
}

// The game-over panel's continue goes to the main menu, whose play starts a new run on the same
// record, which holds the first run's results.
TEST(GameScene, GameOverPanelStartsTheNextRunOnTheSavedRecord) {
    GameSceneRig rig(Bot());
    GameController* first = rig.gc();
    const uint64_t firstId = first->gameObject()->id();
    for (int s = 0; s < 600 && !first->onGameOver; ++s)
        rig.h.Seconds(0.5);
    ASSERT_TRUE(first->onGameOver);
    rig.h.Seconds(2 + game::DesktopAdSettings::Current().interstitialSeconds); // past the advert
    auto* hud = game::UIController::Get();
    ASSERT_NE(hud->GameOverPanel, nullptr);
    EXPECT_TRUE(hud->GameOverPanel->IsVisible());
    ASSERT_NE(hud->GameOverPanel->_resultContainer, nullptr);
    const int kills = first->Zombieskilled();
    const int64_t experience = first->Experience();
    ASSERT_GT(kills, 0);

    hud->GameOverPanel->_resultContainer->btnContinue_clicked();
    rig.h.Frames(2);
    EXPECT_EQ(rig.h->activeScene(), "MainMenu");
    game::SceneManagerCodedByTheWorstProgrammerInTheWorld::ChangeScene(game::SceneNames::GameScene);
    for (int f = 0; f < 120 && rig.h->activeScene() != "GameScene"; ++f)
        rig.h.Frame();
    rig.h.Frames(2);
    GameController* next = rig.gc();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->gameObject()->id(), firstId);
    EXPECT_EQ(rig.h->activeScene(), "GameScene");
    EXPECT_TRUE(next->gameStarted);
    EXPECT_EQ(next->Zombieskilled(), 0);
    EXPECT_EQ(next->Experience(), experience);
    game::SaveData* store = game::SaveData::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Data().totalKills, kills);
    EXPECT_EQ(store->Data().deaths, 1);
    // The bot plays the new run too.
    rig.h.Seconds(20);
    EXPECT_GT(next->Zombieskilled(), 0);
}

} // namespace
