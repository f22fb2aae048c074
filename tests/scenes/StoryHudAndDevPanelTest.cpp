// The game scene's story progress in the HUD and its developer panel.
#include "engine/ui/Text.h"
#include "game/hud/StoryLevelIndicator.h"
#include "game/menus/LayoutManager.h"
#include "game/run/GameController.h"
#include "game/shared/IRunPlayer.h"
#include "game/shared/IWeapon.h"
#include "game/zombies/EnemySpawn.h"
#include "tests/scenes/MenuRig.h"

namespace {

using menutest::MenuRig;

// Each pass loads GameScene afresh, with launch options for level 3 or with default ones.
TEST(StoryHud, ShowsTheLevelAndItsPhasesOnlyInStoryRuns) {
    for (const bool story : {true, false}) {
        SCOPED_TRACE(story ? "story" : "endless");
        scenes::LaunchOptions launch;
        if (story) {
            launch.mode = "story";
            launch.level = 3;
        }
        MenuRig rig("Splash");
        // Set before the load so that GameScene starts under these options.
        scenes::Launch() = launch;
        rig.h->LoadSceneNow("GameScene");
        rig.h.Frames(2);
        engine::GameObject* go = nullptr;
        // Looks through all objects by component, because the endless pass needs to find the
        // indicator too and then see that it is inactive.
        for (engine::GameObject* o : rig.e().objects())
            if (o && o->GetComponent<game::StoryLevelIndicator>())
                go = o;
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->activeSelf(), story);
        if (!story)
            continue;
        auto* ind = go->GetComponent<game::StoryLevelIndicator>();
        EXPECT_EQ(ind->txtLevel->text(), "LEVEL 3");
        // Progress is compared with this early reading, so the check holds whatever value the
        // first two frames gave.
        const float early = ind->progress;
        rig.h.Seconds(10);
        EXPECT_GT(ind->progress, early);
        EXPECT_LT(ind->progress, 1.0f);
        game::EnemySpawn* spawner = game::EnemySpawn::Get();
        spawner->stateIndex = game::EnemySpawn::BossState;
        // With the boss state's clock already at stateDuration[2], a single frame must bring the
        // indicator to full, with no need to play the level through.
        spawner->currentStateTime = spawner->stateDuration[2];
        rig.h.Frame();
        EXPECT_FLOAT_EQ(ind->progress, 1.0f);
        // The launch options outlive the rig, so story mode would otherwise carry over into the
        // endless pass's setup and later tests.
        scenes::Launch() = {};
    }
}

TEST(DevPanel, F1OpensItAndItsButtonsReachTheRun) {
    MenuRig rig("GameScene");
    rig.h.Frames(2);
    EXPECT_FALSE(rig.e().Find("DevPanel"));
    rig.Press(engine::Key::F1);
    ASSERT_TRUE(rig.e().Find("DevPanel"));
    game::GameController* gc = game::GameController::Get();
    ASSERT_TRUE(rig.Tap("btnRocketLauncher"));
    // An ASSERT, since the next line dereferences the weapon.
    ASSERT_NE(gc->Player->GetWeapon(), nullptr);
    EXPECT_EQ(gc->Player->GetWeapon()->StatsType(), game::WeaponTypes::RocketLauncher);
    ASSERT_TRUE(rig.Tap("btnGod"));
    // This is 2 to the power 31, which a float holds exactly.
    EXPECT_FLOAT_EQ(gc->Player->health(), 2147483648.0f);
    // Read just before the tap, so only the button's own effect of 5 is measured.
    const int combo = gc->currentCombo;
    ASSERT_TRUE(rig.Tap("btnCombo"));
    EXPECT_EQ(gc->currentCombo, combo + 5);
    // Nothing happens for a name that is no weapon.
    rig.Find<game::LayoutManager>()->SetWeapon("Banana");
    EXPECT_EQ(gc->Player->GetWeapon()->StatsType(), game::WeaponTypes::RocketLauncher);
    // The same key closes the panel that it opened above.
    rig.Press(engine::Key::F1);
    EXPECT_FALSE(rig.e().Find("DevPanel"));
}

} // namespace
