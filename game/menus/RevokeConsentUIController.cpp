/*
 * Copies the layout of one button to the other and hides the first, once at start, outside the EU
 * and with both buttons set.
 */
#include "game/menus/RevokeConsentUIController.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ActivityHandler.h"

namespace game {

void RevokeConsentUIController::Start() {
    if (ActivityHandler::isInEU() || !BtnRevokeConsent || !BtnPrivacyPolicy)
        return;
    auto* revoke = BtnRevokeConsent->GetComponent<engine::ui::RectTransform>();
    auto* privacy = BtnPrivacyPolicy->GetComponent<engine::ui::RectTransform>();
    if (revoke && privacy) {
        // The anchored position is measured from the anchors and pivot, so these must match before
        // the same position means the same place.
        privacy->anchorMin = revoke->anchorMin;
        privacy->anchorMax = revoke->anchorMax;
        privacy->pivot = revoke->pivot;
        privacy->SetAnchoredPosition(revoke->anchoredPosition());
    }
    BtnRevokeConsent->gameObject()->SetActive(false);
}

} // namespace game
