// The "HudPreview" scene: its stand-in run drives the HUD, and each key opens its popup.
#include "engine/Input.h"
#include "engine/ui/Text.h"
#include "game/hud/AnimatedCounter.h"
#include "game/hud/ComboScript.h"
#include "game/hud/UIController.h"
#include "game/popups/CollectCoinsPopupController.h"
#include "game/popups/ContinuePopup.h"
#include "game/popups/GameOverPanelController.h"
#include "game/popups/PausePanel.h"
#include "game/run/GameController.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace game;
using engine::Key;

namespace {

struct Preview {
    gmtest::Harness h;
    // Modules and screen size are in place before the scene is loaded, since its HUD is built on
    // them. The two seconds afterwards let the run get going.
    Preview() {
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        h->SetScreenSize({1280, 720});
        scenes::RegisterAll(h.engine());
        h->LoadSceneNow("HudPreview");
        h.Seconds(2);
    }
    // The key is down for one frame. The half second after its release gives the popup time to
    // open.
    void Press(Key k) {
        h->input().SetKey(k, true);
        h.Frame();
        h->input().SetKey(k, false);
        h.Seconds(0.5);
    }
};

} // namespace

TEST(HudPreviewScene, TheStandInRunDrivesTheCounters) {
    Preview p;
    UIController* ui = UIController::Get();
    ASSERT_NE(ui, nullptr);
    // The text is copied, so it keeps the old value while the label moves on.
    const std::string kills = ui->KillCounter->counter->text();
    p.h.Seconds(3);
    EXPECT_NE(ui->KillCounter->counter->text(), kills);
    EXPECT_TRUE(ui->ComboGroup->isVisible);
}

TEST(HudPreviewScene, EachKeyOpensItsPopup) {
    struct Case {
        Key key;
        std::function<bool(UIController&)> open;
    };
    const Case cases[] = {
        {Key::Num1,
         [](UIController&) {
             // Both the popup's root and its Content child must be active, since an active root
             // alone doesn't prove that the content is showing.
             return GameController::Get()->continuePopup->activeSelf() &&
                    GameController::Get()
                        ->continuePopup->transform()
                        ->Find("Content")
                        ->gameObject()
                        ->activeSelf();
         }},
        {Key::Num2, [](UIController& ui) { return ui.PausePanel->IsVisible(); }},
        {Key::Num5,
         [](UIController& ui) {
             return ui.GameOverPanel->IsVisible() && ui.CollectCoinsPanel->IsVisible();
         }},
        {Key::Num7, [](UIController& ui) { return ui.GameOverPanel->IsVisible(); }},
        {Key::Num9, [](UIController& ui) { return ui.CollectCoinsPanel->IsVisible(); }},
    };
    for (const Case& c : cases) {
        // A fresh scene for each key keeps a popup opened by one case from satisfying the next.
        Preview p;
        p.Press(c.key);
        p.h.Seconds(0.5); // a story or endless panel may build the scene again first
        // The controller is looked up after the wait because a rebuilt scene has a new one, and an
        // earlier pointer would dangle.
        UIController* ui = UIController::Get();
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(c.open(*ui)) << engine::KeyName(c.key);
    }
}
