#include "game/popups/ResultBehindPopup.h"

#include "game/popups/GameOverPanelController.h"
#include "game/popups/ResultContainerController.h"

namespace game {

void ResultBehindPopup::ShowResult(bool show) {
    if (!panel || !panel->_resultContainer)
        return;
    engine::GameObject* result = panel->_resultContainer->gameObject();
    if (result->activeSelf() != show)
        result->SetActive(show);
}

} // namespace game
