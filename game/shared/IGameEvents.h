#pragma once
// Subscription interfaces of the run controller: add returns an id, remove takes it back.
// Adding or removing inside a raise is safe (see engine::Event).
#include "game/shared/EventArgs.h"

namespace game {

class IPickupEvents {
public:
    virtual engine::HandlerId AddOnBrainPickedUp(GameHandler<CounterChangeEventArgs> h) = 0;
    virtual void RemoveOnBrainPickedUp(engine::HandlerId id) = 0;

protected:
    ~IPickupEvents() = default;
};

class IUIEvents {
public:
    virtual engine::HandlerId AddOnExperienceChanged(GameHandler<CounterChangeEventArgs> h) = 0;
    virtual void RemoveOnExperienceChanged(engine::HandlerId id) = 0;
    virtual engine::HandlerId AddOnLevelChanged(GameHandler<CounterChangeEventArgs> h) = 0;
    virtual void RemoveOnLevelChanged(engine::HandlerId id) = 0;
    virtual engine::HandlerId AddOnEnemyKillsChanged(GameHandler<CounterChangeEventArgs> h) = 0;
    virtual void RemoveOnEnemyKillsChanged(engine::HandlerId id) = 0;

protected:
    ~IUIEvents() = default;
};

class IGameEvents {
public:
    virtual engine::HandlerId AddOnGameEnd(GameHandler<EventArgs> h) = 0;
    virtual void RemoveOnGameEnd(engine::HandlerId id) = 0;
    virtual engine::HandlerId AddOnComboReset(GameHandler<EventArgs> h) = 0;
    virtual void RemoveOnComboReset(engine::HandlerId id) = 0;

protected:
    ~IGameEvents() = default;
};

} // namespace game
