#pragma once
// Opens and closes the game scene's developer panel with a key (F1 by default): the panel
// hides itself at its first frame, so a designer's control has to bring it up.
#include "engine/Input.h"
#include "engine/Object.h"

namespace game {

class LayoutManager;

class DevPanelKey : public engine::Component {
public:
    LayoutManager* panel = nullptr;
    engine::Key key = engine::Key::F1;

    void Update() override;
};

} // namespace game
