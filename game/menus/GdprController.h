#pragma once
// The consent screen of the launch scene. At its first frame it lets the game go on to
// "FirstLoadingServices" at once when consent is not needed or was given before; otherwise the
// popup stays and only the accept button goes on. The privacy policy opens in the browser.
#include "engine/Object.h"

#include <string>

namespace engine {
class Camera;
}

namespace game {

class GdprController : public engine::Component {
public:
    static constexpr const char* NextScene = "FirstLoadingServices";

    engine::GameObject* popup = nullptr;
    engine::Camera* cam = nullptr;
    // The privacy policy's address (a setting).
    std::string privacyPolicyUrl;

    void Start() override;
    // Stores the consent, then goes on.
    void btnAccept_click();
    void btnPrivacyPolicy_click();

private:
    bool leaving_ = false;
};

} // namespace game
