#pragma once
// The main menu's adverts: at its first frame the exit interstitial and a rewarded video are
// loaded; trying the featured character pays a rewarded video with a run of it, even while it
// is locked.
#include "engine/Object.h"

#include <functional>

namespace game {

class AdMainMenu : public engine::Component {
public:
    // How the menu starts a run (the featured character is the selected one); unset: through
    // the loading scene when a scene flow is there, else straight into the game scene.
    std::function<void()> startRun;

    void Start() override;
    void btnTryCharacter_clicked();
};

} // namespace game
