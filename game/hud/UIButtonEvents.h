#pragma once
// The HUD's on-screen buttons as game events. Each operation is bound (by the HUD builder) to
// the pointer-down or pointer-up of its button and raises its event with this component as
// the sender and the shared Pressed or UnPressed payload. The run controller wires the events
// to the player and the air strike at the start of the run. Main thread only.
#include "engine/Object.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IUIButtons.h"

namespace game {

class UIButtonEvents : public engine::Component, public IUIButtonEvents {
public:
    GameEvent<ButtonEventArgs> OnLeftButtonPressed;
    GameEvent<ButtonEventArgs> OnRightButtonPressed;
    GameEvent<ButtonEventArgs> OnFireButtonPressed;
    GameEvent<ButtonEventArgs> OnPickupButtonPressed;
    GameEvent<ButtonEventArgs> OnAirStrikeButtonPressed;

    // The two payloads, made once and passed to every raise.
    const ButtonEventArgs Pressed{true};
    const ButtonEventArgs UnPressed{false};

    void LeftButtonPressed();
    void LeftButtonUnPressed();
    void RightButtonPressed();
    void RightButtonUnPressed();
    void FireButtonPressed();
    void FireButtonUnPressed();
    // Raises only while the HUD's pick-up button is enabled (a case is within reach).
    void PickButtonPressed();
    // Always raised.
    void PickButtonUnPressed();
    // The air strike has a press only.
    void AirStrikeButtonPressed();

    // The app goes to the background: fire, left and right are released, in that order, so
    // the player stops; nothing is raised when it comes back.
    void OnApplicationPause(bool paused) override;

    engine::HandlerId AddOnLeftButtonPressed(Handler h) override {
        return OnLeftButtonPressed.Add(h);
    }
    void RemoveOnLeftButtonPressed(engine::HandlerId id) override {
        OnLeftButtonPressed.Remove(id);
    }
    engine::HandlerId AddOnRightButtonPressed(Handler h) override {
        return OnRightButtonPressed.Add(h);
    }
    void RemoveOnRightButtonPressed(engine::HandlerId id) override {
        OnRightButtonPressed.Remove(id);
    }
    engine::HandlerId AddOnFireButtonPressed(Handler h) override {
        return OnFireButtonPressed.Add(h);
    }
    void RemoveOnFireButtonPressed(engine::HandlerId id) override {
        OnFireButtonPressed.Remove(id);
    }
    engine::HandlerId AddOnPickupButtonPressed(Handler h) override {
        return OnPickupButtonPressed.Add(h);
    }
    void RemoveOnPickupButtonPressed(engine::HandlerId id) override {
        OnPickupButtonPressed.Remove(id);
    }
    engine::HandlerId AddOnAirStrikeButtonPressed(Handler h) override {
        return OnAirStrikeButtonPressed.Add(h);
    }
    void RemoveOnAirStrikeButtonPressed(engine::HandlerId id) override {
        OnAirStrikeButtonPressed.Remove(id);
    }
};

} // namespace game
