#pragma once
// The settings screen's consent buttons: outside the EU there is no consent to take back, so
// the revoke button goes and the privacy-policy button takes its place.
#include "engine/Object.h"

namespace engine::ui {
class Button;
}

namespace game {

class RevokeConsentUIController : public engine::Component {
public:
    engine::ui::Button* BtnRevokeConsent = nullptr;
    engine::ui::Button* BtnPrivacyPolicy = nullptr;

    void Start() override;
};

} // namespace game
