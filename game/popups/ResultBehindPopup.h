#pragma once
// One card at a time at the end of a run. On the popup that opens in front of the game-over
// panel (the brains collected): while the popup is open the panel keeps its result container
// hidden behind its dimmer, and the container pops in as the popup closes. It acts as the
// popup's object is activated and deactivated, so no frame draws both cards.
#include "engine/Object.h"

namespace game {

class GameOverPanelController;

class ResultBehindPopup : public engine::Component {
public:
    GameOverPanelController* panel = nullptr;

    void OnEnable() override { ShowResult(false); }
    // A panel filled while the popup is already open is hidden too.
    void LateUpdate() override { ShowResult(false); }
    void OnDisable() override { ShowResult(true); }

private:
    void ShowResult(bool show);
};

} // namespace game
