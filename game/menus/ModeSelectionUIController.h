#pragma once
// "ModeSelection": the game type of this launch, chosen by the remote configuration (the scene
// leaves at once) or by the player (Both).
#include "engine/Object.h"
#include "game/shared/Enums.h"

#include <string>

namespace game {

class ModeSelectionUIController : public engine::Component {
public:
    // The designer's next scene: the main menu.
    std::string SceneToLoad = "MainMenu";

    // Story or Endless from the remote configuration chooses at once; Both waits.
    void Awake() override;
    void btnEndless_click();
    void btnStory_click();

private:
    void Choose(GameTypes type);
    bool chosen_ = false;
};

} // namespace game
