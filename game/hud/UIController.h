#pragma once
// The in-run HUD root, one per game scene, on the object tagged "UIController": it holds the
// HUD's widgets and the run-end popups (designer references), shows the pause panel while the
// run controller is paused, turns the device's back key (Escape) into pause, and shows the
// end-of-run display (story rating and stars, or the endless result, and the brains popup).
// Reached through Get(). Main thread only.
#include "engine/Object.h"
#include "game/hud/Subscription.h"
#include "game/shared/Enums.h"
#include "game/shared/IRunHud.h"

#include <string_view>

namespace game {

class AnimatedCounter;
class AmmoCounter;
class ComboScript;
class CollectCoinsPopupController;
class CurrencyBar;
class GameOverPanelController;
class PausePanel;
class SimplePopup;

class UIController : public engine::Component, public IRunHud {
public:
    static constexpr std::string_view TAG = "UIController";
    // The live HUD: set when the component is created, cleared when it is destroyed.
    static inline UIController* instance = nullptr;

    // instance, or else the controller on the active object tagged "UIController" (which is
    // then registered); nullptr when there is neither.
    static UIController* Get();

    // --- designer references ---
    AnimatedCounter* KillCounter = nullptr;
    IPickButton* PickupButton = nullptr;
    engine::GameObject* AirstrikeButton = nullptr;
    engine::GameObject* SuperAttacksButton = nullptr;
    // Not used by the code.
    engine::GameObject* scorePanel = nullptr;
    ComboScript* ComboGroup = nullptr;
    game::AmmoCounter* AmmoCounter = nullptr;
    engine::GameObject* EnemyBossHealthBar = nullptr;
    GameOverPanelController* GameOverPanel = nullptr;
    CollectCoinsPopupController* CollectCoinsPanel = nullptr;
    game::PausePanel* PausePanel = nullptr;
    // The share subsystem's panel (a SimplePopup that also implements ISharePanel).
    SimplePopup* SharePanel = nullptr;
    CurrencyBar* currencyBar = nullptr;

    // Designer-bindable.
    void ActivateGO(engine::GameObject* go);
    void DesactivateGO(engine::GameObject* go);
    // True while the player is not dead (or when there is no player).
    bool CanShowPause() const;
    // The run controller paused (true) or resumed: the pause panel follows.
    void onPauseStateChanged(bool paused);
    // The end of the run: rates and stores a story win, fills and shows the game-over panel,
    // shows the brains popup with coins and lets the share panel decide.
    void ShowGameOverPanel(GameTypes gameType, bool win, int kills, int coins, float health,
                           float maxHealth) override;
    // Opens the share panel.
    void btnShare_click() override;
    // Stars for a story win (0 for a loss): one for winning, one for brains at least nine
    // tenths of the kills, one for health at least nine tenths of the maximum.
    static int RateStoryLevel(bool win, int kills, int coins, float health, float maxHealth);

    // --- IRunHud ---
    ICounter* GetKillCounter() override;
    ICounter* GetAmmoCounter() override;
    IPickButton* GetPickupButton() override { return PickupButton; }
    IComboDisplay* GetComboGroup() override;
    engine::GameObject* GetSuperAttacksButton() override { return SuperAttacksButton; }
    engine::GameObject* GetEnemyBossHealthBar() override { return EnemyBossHealthBar; }

    // --- engine hooks ---
    // Registers as instance and follows the run controller's pause.
    void Awake() override;
    // Hides the game-over, brains, share and pause panels.
    void Start() override;
    // The back key.
    void Update() override;
    void OnDestroy() override;

private:
    Subscription pause_;
};

} // namespace game
