/*
 * Connects the run's state to the HUD's popups. Pausing goes round through the run controller:
 * Escape toggles its pause, and its event shows or hides the panel, so other sources of a pause
 * show the same panel. At the end of a run the result is rated, stored when it is a story win, and
 * then passed to the popups. Popup references may be null, and a missing one is skipped.
 */
#include "game/hud/UIController.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "game/hud/AmmoCounter.h"
#include "game/hud/AnimatedCounter.h"
#include "game/hud/ComboScript.h"
#include "game/popups/CollectCoinsPopupController.h"
#include "game/popups/GameOverPanelController.h"
#include "game/popups/ISharePanel.h"
#include "game/popups/PausePanel.h"
#include "game/run/GameController.h"
#include "game/shared/IProgressStore.h"

namespace game {

// A failed lookup is not remembered, so callers that come too early can simply ask again later.
UIController* UIController::Get() {
    if (instance)
        return instance;
    engine::Engine* e = engine::Engine::TryGet();
    if (!e)
        return nullptr;
    if (engine::GameObject* go = e->FindWithTag(TAG))
        if (auto* ui = go->GetComponent<UIController>())
            instance = ui;
    return instance;
}

ICounter* UIController::GetKillCounter() {
    return KillCounter;
}
ICounter* UIController::GetAmmoCounter() {
    return AmmoCounter;
}
IComboDisplay* UIController::GetComboGroup() {
    return ComboGroup;
}

// The subscription is made once, here. The run controller must already be reachable, because
// nothing later in this class retries it.
void UIController::Awake() {
    instance = this;
    if (GameController* gc = GameController::Get())
        pause_.Set(gc, gc->onPauseStateChanged.Add<&UIController::onPauseStateChanged>(this));
}

void UIController::Start() {
    if (GameOverPanel)
        GameOverPanel->Hide();
    if (CollectCoinsPanel)
        CollectCoinsPanel->Hide();
    if (SharePanel)
        SharePanel->Hide();
    if (PausePanel)
        PausePanel->Hide();
}

// The run controller may be destroyed first during an unload, so the handler is removed only
// through a publisher that is confirmed alive. The instance is cleared only if it is still this
// one, which leaves a HUD that registered later in place.
void UIController::OnDestroy() {
    if (GameController* gc = pause_.Live<GameController>())
        gc->onPauseStateChanged.Remove(pause_.id());
    pause_.Clear();
    if (instance == this)
        instance = nullptr;
}

void UIController::ActivateGO(engine::GameObject* go) {
    if (go)
        go->SetActive(true);
}

void UIController::DesactivateGO(engine::GameObject* go) {
    if (go)
        go->SetActive(false);
}

bool UIController::CanShowPause() const {
    GameController* gc = GameController::Get();
    return !(gc && gc->Player && gc->Player->IsDead());
}

void UIController::onPauseStateChanged(bool paused) {
    if (!PausePanel)
        return;
    if (paused)
        PausePanel->Show();
    else
        PausePanel->Hide();
}

// While the player is dead Escape no longer pauses; it closes the share panel instead, provided
// the game-over panel is visible.
void UIController::Update() {
    if (!engine().input().GetKeyDown(engine::Key::Escape))
        return;
    if (CanShowPause()) {
        if (GameController* gc = GameController::Get())
            gc->TooglePause();
    } else if (GameOverPanel && GameOverPanel->IsVisible() && SharePanel) {
        SharePanel->Hide();
    }
}

// Both limits are inclusive and independent of each other. A win with 50 kills, 40 brains and
// health 95 of 100 gets two stars: 40 is below 45, but 95 reaches 90. A win with no kills gets the
// brains star, since 0 >= 0.
int UIController::RateStoryLevel(bool win, int kills, int coins, float health, float maxHealth) {
    if (!win)
        return 0;
    int stars = 1;
    if (static_cast<float>(coins) >= static_cast<float>(kills) * 0.9f)
        ++stars;
    if (health >= maxHealth * 0.9f)
        ++stars;
    return stars;
}

// Each panel receives its result before it is shown, and the share panel is evaluated last. A lost
// story run reaches the game-over panel with 0 stars.
void UIController::ShowGameOverPanel(GameTypes gameType, bool win, int kills, int coins,
                                     float health, float maxHealth) {
    if (gameType == GameTypes::Story) {
        const int stars = RateStoryLevel(win, kills, coins, health, maxHealth);
        // Only a win is written, so losing a replay leaves the level's earlier rating alone. The
        // run controller's own store and session are preferred, with a scene search as the
        // fallback; if either is still missing, nothing is saved.
        if (win) {
            GameController* gc = GameController::Get();
            IProgressStore* store =
                gc && gc->saveData ? gc->saveData : engine().FindObjectOfType<IProgressStore>();
            ISessionData* session =
                gc && gc->sessionData ? gc->sessionData : engine().FindObjectOfType<ISessionData>();
            if (store && session) {
                // A replay rated lower replaces the earlier rating too.
                store->SetStarsInLevel(session->GetActualStoryLevel(), stars);
                store->Save();
            }
        }
        if (GameOverPanel)
            GameOverPanel->SetLevelEndStoryMode(win, kills, stars);
    } else if (GameOverPanel) {
        GameOverPanel->SetLevelEndEndlessMode(kills);
    }
    if (GameOverPanel)
        GameOverPanel->Show();
    if (CollectCoinsPanel) {
        CollectCoinsPanel->SetCoins(coins);
        CollectCoinsPanel->Show();
    }
    // The cast yields null for a missing panel as well as for one that does not implement
    // ISharePanel, so both cases are skipped.
    if (auto* share = dynamic_cast<ISharePanel*>(SharePanel))
        share->EvaluateAndShow();
}

void UIController::btnShare_click() {
    if (SharePanel)
        SharePanel->Show();
}

} // namespace game
