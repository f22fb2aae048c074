#pragma once
// What the run controller uses of the in-run HUD and its widgets.
#include "engine/Delegate.h"
#include "game/shared/EventArgs.h"

namespace engine {
class GameObject;
}

namespace game {

class ICounter {
public:
    virtual void UpdateCounter(Sender sender, const CounterChangeEventArgs& e) = 0;

protected:
    ~ICounter() = default;
};

class IPickButton {
public:
    virtual void UpdateButton(Sender sender, const PickupButtonChangeEventArgs& e) = 0;
    // The HUD lets a pick-up press through only while this holds (the player's pick-up
    // button keeps it equal to the last UpdateButton).
    virtual bool IsEnabled() const { return true; }

protected:
    ~IPickButton() = default;
};

// The combo display.
class IComboDisplay {
public:
    // n of 1 or less hides the display.
    virtual void SetCombo(int n) = 0;
    // Handler of the run controller's OnPlayerDeath.
    virtual void onPlayerDeath(Sender sender, const EventArgs& e) = 0;

protected:
    ~IComboDisplay() = default;
};

// A UI image drawn partly filled (the life bar).
class IFillImage {
public:
    virtual void SetFillAmount(float amount) = 0;

protected:
    ~IFillImage() = default;
};

// The continue offer shown when the player's health runs out (on the run controller's
// continuePopup object). Exactly one of the two actions is called when the offer is resolved.
class IContinuePopup {
public:
    using Action = engine::Delegate<void()>;
    virtual void Show(Action onPopupClosed, Action onContinueBuyed) = 0;

protected:
    ~IContinuePopup() = default;
};

// The HUD root. The getters read the HUD's designer references of the same names (nullptr
// when not set).
class IRunHud {
public:
    virtual ICounter* GetKillCounter() = 0;
    virtual ICounter* GetAmmoCounter() = 0;
    virtual IPickButton* GetPickupButton() = 0;
    virtual IComboDisplay* GetComboGroup() = 0;
    virtual engine::GameObject* GetSuperAttacksButton() = 0;
    virtual engine::GameObject* GetEnemyBossHealthBar() = 0;
    // The end-of-run display; a story win is rated and stored by the panel itself.
    virtual void ShowGameOverPanel(GameTypes gameType, bool win, int kills, int coins, float health,
                                   float maxHealth) = 0;
    // The run-end panel's share button: opens the share panel when the HUD has one.
    virtual void btnShare_click() {}

protected:
    ~IRunHud() = default;
};

} // namespace game
