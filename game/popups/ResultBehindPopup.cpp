#include "game/popups/ResultBehindPopup.h"

#include "game/popups/GameOverPanelController.h"
#include "game/popups/ResultContainerController.h"

namespace game {

void ResultBehindPopup::ShowResult(bool show) {
    if (!panel || !panel->_resultContainer)
        return;
    engine::GameObject* result = panel->_resultContainer->gameObject();
    // Going with its scene: nothing is shown again while the tree is taken down.
    if (gameObject()->destroyed() || result->destroyed())
        return;
    if (result->activeSelf() != show)
        result->SetActive(show);
}

} // namespace game
