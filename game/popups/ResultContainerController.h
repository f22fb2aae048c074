#pragma once
// The contents of the game-over panel for one game type: the kills, the experience bar
// counting up the run's gain, and the continue and share buttons, whose actions the panel
// sets when the run ends (until then the buttons do nothing).
#include "engine/Delegate.h"
#include "engine/Object.h"

#include <cstdint>

namespace engine {
class GameObject;
}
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
    // The best one-run kill count, shown beside the run's, and the badge of a new record.
    engine::ui::Text* txtBest = nullptr;
    engine::GameObject* NewBest = nullptr;
    Callback OnBtnContinueClicked;
    Callback OnBtnShare;

    // Bound to the container's buttons; each calls its action when set.
    void btnContinue_clicked();
    void btnShare_clicked();
    // The best is the record held before the run, or the run's kills when they beat it (the
    // end-of-run save may or may not have stored them yet); the badge shows a beaten record.
    void SetBest(int zombiesKilled, int64_t recordBefore);
};

} // namespace game
