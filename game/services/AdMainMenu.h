#pragma once
// The main menu's adverts: at its first frame the exit interstitial and a rewarded video are
// loaded; trying the featured character pays a rewarded video with a run of it, even while it
// is locked.
#include "engine/Object.h"

#include <functional>

namespace game {

class AdMainMenu : public engine::Component {
public:
    // Dresses the run in the featured character (the menu sets it); runs before the scene
    // change.
    std::function<void()> onTryCharacter;

    void Start() override;
    void btnTryCharacter_clicked();
};

} // namespace game
