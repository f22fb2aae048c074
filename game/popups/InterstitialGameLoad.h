#pragma once
// The game scene's end of advertising: at its first frame it hides the banner and has the
// level-end interstitial and a rewarded video loaded; its double-brains button pays twice the
// run's brains for a rewarded video (the run's own were already paid, so the player ends with
// three times them, which the popup then shows). Its object receives the Android side's
// permission answer `PermissionResult`. Main thread.
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "game/services/AndroidSide.h"

#include <functional>

namespace engine::ui {
class Text;
}

namespace game {

class GameController;

class InterstitialGameLoad : public engine::Component, public IAndroidMessageReceiver {
public:
    engine::ui::Text* txtBrainsPickedUp = nullptr;
    // The run controller; found when not set.
    GameController* controller = nullptr;
    // The permission answer's two outcomes, kept by the share panel's request.
    static inline std::function<void()> onPermissionGranted, onPermissionRejected;

    void Start() override;
    void btnDoubleBrains_click();
    // "true" runs the kept onPermissionGranted, "false" onPermissionRejected, each when set;
    // any other text is logged and changes nothing.
    void PermissionResult(std::string_view val);
    bool OnAndroidMessage(std::string_view method, std::string_view value) override;
};

} // namespace game
