// The brains popup's "x2" in the game scene as the program builds it: a watched rewarded
// video pays twice the run's brains on top of them.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hud/UIController.h"
#include "game/popups/CollectCoinsPopupController.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/services/AdsSettings.h"
#include "game/services/AdvertOverlay.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

using namespace game;

TEST(DoubleBrains, AWatchedVideoAfterARunOfFiftyBrainsAddsOneHundredAndShowsOneHundredFifty) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        gmtest::Harness h;
        scenes::Launch() = {};
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        scenes::RegisterAll(h.engine());
        h->LoadSceneNow("GameScene");
        h.Seconds(1);
        GameController* gc = GameController::Get();
        gc->SetBrainsPickedUp(50);
        SaveData* store = SaveData::Instance();
        const int before = store->brains();
        CollectCoinsPopupController* coins = UIController::Get()->CollectCoinsPanel;
        coins->SetCoins(50);
        coins->btnCollectX2->onClick.Raise();
        h.Frame();
        ASSERT_NE(AdvertOverlay::Current(), nullptr);
        if (!watched)
            AdvertOverlay::Current()->End(ShowResult::Skipped);
        h.Seconds(DesktopAdSettings::Current().rewardedSeconds + 1.5);
        EXPECT_EQ(AdvertOverlay::Current(), nullptr);
        EXPECT_EQ(store->brains(), before + (watched ? 100 : 0));
        EXPECT_EQ(coins->txtCoins->text(), watched ? "150" : "50");
        // Paid into the saved record, not only in memory.
        store->Load();
        EXPECT_EQ(store->brains(), before + (watched ? 100 : 0));
    }
}
