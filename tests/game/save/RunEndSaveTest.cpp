// The run controller finds the real store and session and its end-of-run save reaches the file.
#include "engine/Prefs.h"
#include "game/run/GameController.h"
#include "game/save/SessionData.h"
#include "tests/game/save/SaveSupport.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

using namespace savetest;
using game::GameController;
using game::SessionData;

TEST(RunEndSave, AWonStoryRunIsWrittenToTheSaveFileAndUnlocksTheNextLevel) {
    gmtest::Harness h;
    engine::GameObject* services = h->CreateObject("PersistentServices");
    services->DontDestroyOnLoad();
    SaveData* store = services->AddComponent<SaveData>();
    SessionData* session = services->AddComponent<SessionData>();
    session->gameType = SessionData::GameTypes::Story;
    session->ActualStoryLevel = 0;
    // Non-zero starting totals show that the run adds to the record and does not overwrite it.
    store->Data().experience = 600;
    store->Data().totalKills = 10;
    store->Data().deaths = 4;

    GameController* gc = nullptr;
    // The lambda captures gc by reference and hands the created controller out to the test, so the
    // load must happen while this local lives.
    h->RegisterScene("GameScene", [&](engine::Engine& e) {
        engine::GameObject* go = e.CreateObject("GameController");
        go->SetTag(std::string(GameController::TAG));
        gc = go->AddComponent<GameController>();
    });
    h->LoadSceneNow("GameScene");
    h.Frame();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->saveData, store);
    EXPECT_EQ(gc->sessionData, session);
    EXPECT_EQ(gc->Experience(), 600);

    // One kill counts in three places: the total, the enemy type and the weapon.
    for (int i = 0; i < 3; ++i)
        gc->OnZombieDeath(game::EnemyTypes::Big, game::WeaponTypes::Spray);
    gc->AddExperience(50);
    gc->AddMoreBrainsAndSavePlayerData(5);
    // The brains reach the file during the run, before the game-over save.
    EXPECT_EQ(RecordIn(MainIn(h.dataDir()))->brains, 5);

    gc->InitGameOver(true);
    // Game time has to pass for the ending to play out before the file is read.
    h.Seconds(5.0);

    const std::optional<nrbf::PlayerData> saved = RecordIn(MainIn(h.dataDir()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->experience, 650);
    // The count goes from 4 to 5 even though the run was won.
    EXPECT_EQ(saved->deaths, 5);
    EXPECT_EQ(saved->totalKills, 13);
    EXPECT_EQ(saved->bigZombieKills, 3);
    EXPECT_EQ(saved->sprayKills, 3);
    // The record counts this run's 3 kills, not the total of 13.
    EXPECT_EQ(saved->oneRunKillRecord, 3);
    EXPECT_EQ(saved->brains, 5);
    EXPECT_EQ(*saved, store->Data());
    engine::PreferenceStore onDisk(h.dataDir() / "prefs.json");
    // Finishing level 0 with no key stored matches the 0 it reads as, so level 1 opens and is
    // flushed.
    EXPECT_EQ(onDisk.GetInt("maxLevelInStoryReached", -1), 1);
}

} // namespace
