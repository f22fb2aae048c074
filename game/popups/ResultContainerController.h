#pragma once
// The contents of the game-over panel for one game type: the kills, the experience bar
// counting up the run's gain, and the continue and share buttons, whose actions the panel
// sets when the run ends (until then the buttons do nothing).
#include "engine/Delegate.h"
#include "engine/Object.h"

namespace engine::ui {
class Text;
}

namespace game {

class ExperienceBarController;

class ResultContainerController : public engine::Component {
public:
    using Callback = engine::Delegate<void()>;

    ExperienceBarController* ExperienceBar = nullptr;
    engine::ui::Text* txtKills = nullptr;
    Callback OnBtnContinueClicked;
    Callback OnBtnShare;

    // Bound to the container's buttons; each calls its action when set.
    void btnContinue_clicked();
    void btnShare_clicked();
};

} // namespace game
