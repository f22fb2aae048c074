#pragma once
// The HUD's on-screen buttons as press/release events (pressed true on press, false on
// release). The pickup button's event belongs to the HUD's button component only, hence the
// second interface.
#include "game/shared/EventArgs.h"

namespace game {

class IUIButtons {
public:
    using Handler = GameHandler<ButtonEventArgs>;
    virtual engine::HandlerId AddOnLeftButtonPressed(Handler h) = 0;
    virtual void RemoveOnLeftButtonPressed(engine::HandlerId id) = 0;
    virtual engine::HandlerId AddOnRightButtonPressed(Handler h) = 0;
    virtual void RemoveOnRightButtonPressed(engine::HandlerId id) = 0;
    virtual engine::HandlerId AddOnFireButtonPressed(Handler h) = 0;
    virtual void RemoveOnFireButtonPressed(engine::HandlerId id) = 0;
    virtual engine::HandlerId AddOnAirStrikeButtonPressed(Handler h) = 0;
    virtual void RemoveOnAirStrikeButtonPressed(engine::HandlerId id) = 0;

protected:
    ~IUIButtons() = default;
};

// The button events the run controller wires to the player (the HUD's button component).
class IUIButtonEvents : public IUIButtons {
public:
    virtual engine::HandlerId AddOnPickupButtonPressed(Handler h) = 0;
    virtual void RemoveOnPickupButtonPressed(engine::HandlerId id) = 0;

protected:
    ~IUIButtonEvents() = default;
};

} // namespace game
