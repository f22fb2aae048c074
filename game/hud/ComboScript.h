#pragma once
// The combo display: shows the run's kill combo from 2 up, bounces on each increment and
// hides itself when the combo drops to 1 or less. Its animator has the bool "display" and
// the trigger "bounce". It hides for good at the end of the run (OnGameEnd) and when the
// player dies (the run controller's OnPlayerDeath). Main thread only.
#include "engine/Event.h"
#include "engine/Object.h"
#include "game/hud/Subscription.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IRunHud.h"

namespace engine {
class Animator;
}

namespace game {

class CounterMultiplexer;
class GameController;

class ComboScript : public engine::Component, public IComboDisplay {
public:
    engine::Animator* animator = nullptr;
    CounterMultiplexer* ComboCounter = nullptr;
    bool isVisible = false;

    // combo of 1 or less hides the display and leaves its number; more shows or bounces it
    // and writes the number.
    void SetCombo(int combo) override;
    // Handler of the run controller's OnPlayerDeath: deactivates this object.
    void onPlayerDeath(Sender source, const EventArgs& args) override;

    // Subscribes to the run controller's OnGameEnd.
    void Start() override;
    void OnDestroy() override;

private:
    void OnGameEnd(Sender source, const EventArgs& args);
    bool AnimatorUsable() const;
    void Unsubscribe();

    Subscription gameEnd_;
};

} // namespace game
