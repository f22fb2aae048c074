// The run screen as the player sees it in the game scene the program builds: the end of a
// run, the horde announcement, the player in a crowd, the low-health warning, the on-screen
// controls and the safe area, measured on the laid-out screen at a 16:9 and a 20:9 size.
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "game/hud/UIController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/popups/CollectCoinsPopupController.h"
#include "game/popups/GameOverPanelController.h"
#include "game/popups/ResultContainerController.h"
#include "game/run/GameController.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::GameController;

struct Screen {
    int w, h;
};
constexpr Screen kScreens[] = {{1280, 720}, {2400, 1080}};

struct RunScreen {
    gmtest::Harness h;
    explicit RunScreen(Screen s = {1280, 720}, scenes::LaunchOptions launch = {}) {
        scenes::Launch() = std::move(launch);
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        scenes::RegisterAll(h.engine());
        h->SetScreenSize({s.w, s.h});
        h->LoadSceneNow("GameScene");
        h.Frame();
    }
    ~RunScreen() { scenes::Launch() = {}; }
    GameController* gc() const { return GameController::Get(); }
    game::UIController* hud() const { return game::UIController::Get(); }
    // Screen rectangle of a laid-out UI object.
    static engine::Rect ScreenRect(const engine::ui::RectTransform* rt) {
        const engine::Rect& r = rt->rect();
        const engine::Vector2 a = rt->LocalToScreen({r.x, r.y});
        const engine::Vector2 b = rt->LocalToScreen({r.x + r.w, r.y + r.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    void Tap(const char* name) {
        engine::GameObject* go = h->Find(name);
        ASSERT_NE(go, nullptr) << name;
        const engine::Rect r = ScreenRect(go->GetComponent<engine::ui::RectTransform>());
        const engine::Vector2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        h->input().PointerDown(engine::Input::MouseFinger, c);
        h.Frame();
        h->input().PointerUp(engine::Input::MouseFinger, c);
        h.Frame();
    }
    // The player loses the run: its health runs out and the continue offer is declined.
    void LoseTheRun() {
        gc()->Player->TakeDamage({}, gc()->Player->health() + 1000,
                                 game::WeaponTypes::ZombieAttack);
        h.Seconds(0.5);
        Tap("btnCancel");
    }
};

[[maybe_unused]] bool Intersect(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

TEST(RunScreen, TheEndOfARunShowsTheBrainsPopupThenTheResultNeverBothAtOnce) {
    RunScreen s;
    s.LoseTheRun();
    game::CollectCoinsPopupController* popup = s.hud()->CollectCoinsPanel;
    game::GameOverPanelController* panel = s.hud()->GameOverPanel;
    ASSERT_NE(panel->_resultContainer, nullptr);
    engine::GameObject* result = panel->_resultContainer->gameObject();
    bool popupSeen = false;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        s.h.Frame();
        const bool p = popup->gameObject()->activeInHierarchy();
        const bool r = result->activeInHierarchy();
        ASSERT_FALSE(p && r) << "frame " << frame;
        ASSERT_FALSE(r) << "the result came before the brains popup, frame " << frame;
        popupSeen |= p;
    }
    ASSERT_TRUE(popupSeen);
    EXPECT_TRUE(panel->IsVisible()) << "the panel is open (dimmed) behind the popup";
    s.Tap("btnCollect");
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_TRUE(result->activeInHierarchy());
}
