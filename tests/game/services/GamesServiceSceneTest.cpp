// The games service in the real scenes: a bot run's records reach the desktop store, and the
// menu buttons open its screens with them.
#include "engine/ui/Button.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/services/Achievements.h"
#include "game/services/AndroidSide.h"
#include "game/services/DesktopAndroidSide.h"
#include "game/services/GamesServiceOverlay.h"
#include "game/services/GamesServiceSettings.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

// The game's real scenes in a harness. The launch options are global, so they are reset both
// before use and in the destructor; otherwise a bot run would leave autoplay on for later tests.
// They are set before the modules and scenes are installed.
struct Game {
    gmtest::Harness h;
    explicit Game(bool autoplay) {
        scenes::Launch() = {};
        scenes::Launch().autoplay = autoplay;
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        scenes::RegisterAll(h.engine());
        h->SetScreenSize({1280, 720});
    }
    ~Game() { scenes::Launch() = {}; }
    // The cast result is dereferenced unchecked, so this may only be called while the desktop's
    // Android side is installed.
    game::DesktopAndroidSide& side() {
        return *dynamic_cast<game::DesktopAndroidSide*>(game::AndroidBridge::Side());
    }
    // A failed ASSERT here leaves only this function, not the test that called it. The frame at
    // the end lets the click take effect.
    void Click(const char* name) {
        engine::GameObject* go = h->Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<engine::ui::Button>()->onClick.Raise();
        h.Frame();
    }
};

} // namespace

TEST(GamesServiceScene, ABotRunsCombosAndRecordReachTheStoreAndItsScreens) {
    Game g(true);
    g.h->LoadSceneNow("GameScene");
    const auto settings =
        game::GamesServiceSettings::Load(g.h->AssetPath("data/games_service.json"));
    // The id is read from the same settings file as the game's, so the test does not repeat it.
    const std::string firstCombo = settings.androidKeys.ComboKey.front();
    g.h.Frame();
    ASSERT_NE(game::GameController::Get()->achievements, nullptr);
    ASSERT_NE(game::GameController::Get()->socialPlatform, nullptr);
    // Gives the bot up to 180 seconds of game time, one at a time, and stops as soon as the first
    // combo is unlocked.
    for (int i = 0; i < 180 && !g.side().store().IsUnlocked(firstCombo); ++i)
        g.h.Seconds(1);
    EXPECT_TRUE(g.side().store().IsUnlocked(firstCombo));
    // Kept in the data folder, not only in memory.
    g.side().store().Flush();
    // A separate store on the same folder knows just what is on disk, which is why the flush has
    // to come first.
    game::LocalGamesService reread(g.h.dataDir());
    reread.Load();
    EXPECT_TRUE(reread.IsUnlocked(firstCombo));

    // A run that beats the record (0 on a fresh install) posts it when it ends.
    game::GameController* gc = game::GameController::Get();
    if (auto* player = dynamic_cast<game::PlayerBehaviour*>(gc->Player))
        player->SetForceDeath(true); // no continue offer
    // Far more damage than the player can survive, so the run ends here whatever the bot has done;
    // the ten seconds after it let the end of the run play out.
    gc->Player->TakeDamage({}, 100000, game::WeaponTypes::ZombieAttack);
    g.h.Seconds(10);
    const int kills = gc->Zombieskilled();
    // The old record is 0, so a run without kills would beat nothing and post no score.
    ASSERT_GT(kills, 0);
    const auto& scores = g.side().store().Scores(settings.leaderboardIdGP);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, kills);

    // The main menu's buttons open both screens with these results.
    g.h->LoadScene("MainMenu");
    // LoadScene does not switch at once as LoadSceneNow does, so frames are run before the menu's
    // buttons are looked up.
    g.h.Frames(2);
    g.Click("btnAchievements");
    game::GamesServiceOverlay* shown = game::GamesServiceOverlay::Current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->screen, game::GamesServiceOverlay::Screen::Achievements);
    EXPECT_GE(shown->unlockedShown, 1);
    // The screen's count must match the store, however many achievements the bot happened to earn.
    EXPECT_EQ(static_cast<size_t>(shown->unlockedShown), g.side().store().UnlockedCount());
    g.Click("btnClose");
    g.h.Frame();
    EXPECT_EQ(game::GamesServiceOverlay::Current(), nullptr);
    g.Click("btnLeaderboards");
    ASSERT_NE(game::GamesServiceOverlay::Current(), nullptr);
    EXPECT_EQ(game::GamesServiceOverlay::Current()->scoresShown, 1);
}
