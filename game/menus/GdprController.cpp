#include "game/menus/GdprController.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/services/ActivityHandler.h"

namespace game {

void GdprController::Start() {
    if (ActivityHandler::isInEU() && !ActivityHandler::IsConsentAccepted())
        return;
    if (popup)
        popup->SetActive(false);
    if (cam)
        cam->backgroundColor = engine::Color::white();
    leaving_ = true;
    engine().LoadScene(NextScene);
}

void GdprController::btnAccept_click() {
    // A second tap in the frame the scene is already leaving changes nothing more.
    if (leaving_)
        return;
    leaving_ = true;
    ActivityHandler::AcceptConcent();
    engine().LoadScene(NextScene);
}

void GdprController::btnPrivacyPolicy_click() {
    engine().OpenURL(privacyPolicyUrl);
}

} // namespace game
