#pragma once
// The base of the game's popups: shown by activating its own object, hidden by deactivating
// it, with optional callbacks after each. The look (a dimmer and a card that pops in) is the
// popup's UI panel, which animates whenever the object becomes active. Main thread only.
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "game/popups/IPopup.h"

namespace game {

class SimplePopup : public engine::Component, public IPopup {
public:
    using Callback = engine::Delegate<void()>;
    // Optional; called after Hide and after Show.
    Callback onPopupClosed;
    Callback onPopupShowed;

    // Activates the object, then calls onPopupShowed.
    void Show() override;
    // Deactivates the object, then calls onPopupClosed (also when it was hidden already).
    void Hide() override;
    void Show(bool show) {
        if (show)
            Show();
        else
            Hide();
    }
    // The popup's own object is active.
    bool IsVisible() const;
};

} // namespace game
