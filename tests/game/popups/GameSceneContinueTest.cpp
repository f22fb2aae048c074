// The continue offer in the game scene as the program builds it: the real player opens the
// popup when its health runs out, and the popup's buttons reach it.
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/UIController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/popups/ContinuePopup.h"
#include "game/popups/GameOverPanelController.h"
#include "game/run/GameController.h"
#include "game/services/AdsSettings.h"
#include "game/services/AdvertOverlay.h"
#include "game/services/IAdsImplementation.h"
#include "platform/sdl/SdlText.h"
#include "scenes/GameScene.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Runs the full game scene with its modules and text, and plays the user's part by hurting the
// player and tapping buttons by name.
struct Scene {
    gmtest::Harness h;
    explicit Scene(bool autoplay = false) {
        // Clears launch options that an earlier test may have left, since they are global; this
        // has to come before the modules and the scene read them.
        scenes::Launch() = {};
        scenes::Launch().autoplay = autoplay;
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        scenes::RegisterAll(h.engine());
        // Tap works in screen points, so the size is fixed before the scene is loaded and laid
        // out.
        h->SetScreenSize({1280, 720});
        h->LoadSceneNow("GameScene");
        h.Seconds(1);
    }
    // Takes the advertising service away, as in an app that has none.
    void WithoutAdverts() {
        h->Destroy(h->Find("AdsImplementation"));
        // The frame lets the destruction finish before the registry is checked. A failed ASSERT
        // leaves only this method, not the test that called it.
        h.Frame();
        ASSERT_EQ(IAdsImplementation::Instance(), nullptr);
    }
    GameController* gc() { return GameController::Get(); }
    ContinuePopup* popup() { return gc()->continuePopup->GetComponent<ContinuePopup>(); }
    // The popup's object can be active while its content is hidden, so both must be on for an
    // offer to count as open.
    bool Offered() {
        engine::Transform* content = gc()->continuePopup->transform()->Find("Content");
        return gc()->continuePopup->activeSelf() && content->gameObject()->activeSelf();
    }
    void Kill() {
        // Adds 1000 to the present health, so the hit is lethal whatever health is left. The half
        // second afterwards gives the popup time to open.
        gc()->Player->TakeDamage({}, gc()->Player->health() + 1000, WeaponTypes::ZombieAttack);
        h.Seconds(0.5);
    }
    // Sends real pointer input to the middle of the button, down on one frame and up on the next,
    // so the tap works only if the button can be reached on screen. A missing button fails here
    // but does not stop the calling test.
    void Tap(const char* button) {
        engine::GameObject* go = h->Find(button);
        ASSERT_NE(go, nullptr) << button;
        const auto* rt = go->GetComponent<engine::ui::RectTransform>();
        const engine::Rect& r = rt->rect();
        const engine::Vector2 c = rt->LocalToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        h->input().PointerDown(engine::Input::MouseFinger, c);
        h.Frame();
        h->input().PointerUp(engine::Input::MouseFinger, c);
        h.Frame();
    }
};

} // namespace

TEST(GameSceneContinue, AcceptedWithoutAnAdvertisingServiceEndsTheRun) {
    Scene s;
    s.WithoutAdverts();
    s.Kill();
    ASSERT_TRUE(s.Offered());
    EXPECT_EQ(s.h->time().timeScale, 0.0f);
    EXPECT_FALSE(s.gc()->GameUI->activeSelf());
    s.Tap("btnWatchAd");
    // With no service to ask, accepting closes the offer and lifts the freeze within the frames of
    // the tap.
    EXPECT_FALSE(s.popup()->gameObject()->activeSelf());
    EXPECT_EQ(s.h->time().timeScale, 1.0f);
    // The run is already over; this is the time until the game-over panel appears.
    s.h.Seconds(3.5);
    EXPECT_TRUE(UIController::Get()->GameOverPanel->IsVisible());
}

TEST(GameSceneContinue, DeclinedEndsTheRun) {
    Scene s;
    s.Kill();
    ASSERT_TRUE(s.Offered());
    s.Tap("btnCancel");
    // Death follows the tap directly, while the panel below comes only after the wait.
    EXPECT_TRUE(s.gc()->Player->IsDead());
    s.h.Seconds(3.5 + DesktopAdSettings::Current().interstitialSeconds); // past the advert
    EXPECT_TRUE(UIController::Get()->GameOverPanel->IsVisible());
}

TEST(GameSceneContinue, AWatchedAdvertRevivesAndTheOfferIsNotMadeTwice) {
    Scene s;
    s.Kill();
    ASSERT_TRUE(s.Offered());
    s.Tap("btnWatchAd");
    // The rewarded video plays over the frozen run, counting down in real time.
    AdvertOverlay* advert = AdvertOverlay::Current();
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(advert->kind, AdvertOverlay::Kind::Rewarded);
    EXPECT_EQ(s.h->time().timeScale, 0.0f);
    EXPECT_TRUE(s.gc()->Player->IsDead() || s.gc()->Player->health() <= 0);
    // The game's time scale is 0 here, so the advert can finish only by counting real time; the
    // extra second leaves room for the revive.
    s.h.Seconds(DesktopAdSettings::Current().rewardedSeconds + 1.0);
    EXPECT_EQ(AdvertOverlay::Current(), nullptr);
    EXPECT_FALSE(s.gc()->Player->IsDead());
    EXPECT_EQ(s.gc()->Player->health(), s.gc()->Player->MaxHealth());
    EXPECT_TRUE(s.gc()->GameUI->activeSelf());
    EXPECT_EQ(s.h->time().timeScale, 1.0f);
    auto* player = dynamic_cast<PlayerBehaviour*>(s.gc()->Player);
    ASSERT_NE(player, nullptr);
    // Read again after the second death, where it must still be 1.
    EXPECT_EQ(player->revives, 1);
    s.h.Seconds(3.5); // past the revive's invulnerability
    s.Kill();
    EXPECT_FALSE(s.Offered());
    EXPECT_TRUE(s.gc()->Player->IsDead());
    EXPECT_EQ(player->revives, 1);
}

TEST(GameSceneContinue, ASkippedOrUnfilledAdvertEndsTheRun) {
    for (const bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "skipped" : "no fill");
        Scene s;
        s.Kill();
        ASSERT_TRUE(s.Offered());
        // Set once the offer is open but before the tap that asks for an advert. With no fill
        // there is no overlay to skip, and accepting has to end the run by itself.
        DesktopAdSettings::Current().fill = fill;
        s.Tap("btnWatchAd");
        if (fill) {
            ASSERT_NE(AdvertOverlay::Current(), nullptr);
            s.Tap("btnSkipAdvert");
        }
        s.h.Seconds(0.5);
        EXPECT_EQ(AdvertOverlay::Current(), nullptr);
        EXPECT_TRUE(s.gc()->Player->IsDead());
        EXPECT_EQ(s.h->time().timeScale, 1.0f);
    }
}

// The bot takes its one continue for a rewarded video when one can be had, and the run's
// summary counts the revive.
TEST(GameSceneContinue, TheBotWatchesOneAdvertPerRunWhenThereIsOne) {
    for (const bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "fill" : "no fill");
        // With autoplay on, the bot answers the offer, so no button is tapped in this test.
        Scene s(true);
        DesktopAdSettings::Current().fill = fill;
        s.Kill();
        // Long enough for a whole advert. The run without fill waits just as long, so the one
        // difference left is whether a video could be had.
        s.h.Seconds(DesktopAdSettings::Current().rewardedSeconds + 1.5);
        EXPECT_EQ(s.gc()->Player->IsDead(), !fill);
        if (fill) {
            s.h.Seconds(3.5); // past the revive's invulnerability
            s.Kill();
            EXPECT_FALSE(s.Offered());
            // The second death brings no offer, so the bot has nothing to accept and the count of
            // revives stays at 1.
            EXPECT_TRUE(s.gc()->Player->IsDead());
        }
        auto* report = s.h->FindObjectOfType<scenes::RunReport>();
        ASSERT_NE(report, nullptr);
        nlohmann::json summary;
        report->AddToSummary(summary);
        EXPECT_EQ(summary["revives"], fill ? 1 : 0);
        // Switches autoplay off again, as the launch options outlive this scene and would reach
        // later tests.
        scenes::Launch() = {};
    }
}
