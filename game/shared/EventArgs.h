#pragma once
// Event payloads and the handler shape every game event uses: (sender, payload). The sender
// is the object that raised the event; handlers compare it or ignore it.
#include "engine/Event.h"
#include "game/shared/Enums.h"

namespace game {

using Sender = const void*;

struct EventArgs {
    // The shared payload of events that carry nothing.
    static const EventArgs& Empty();
};
inline const EventArgs& EventArgs::Empty() {
    static const EventArgs empty;
    return empty;
}

struct CounterChangeEventArgs : EventArgs {
    float value = 0;
    CounterChangeEventArgs() = default;
    explicit CounterChangeEventArgs(float v) : value(v) {}
};

struct HealthEventArgs : EventArgs {
    float healthChange = 0;
    float health = 0;
    HealthEventArgs() = default;
    HealthEventArgs(float change, float now) : healthChange(change), health(now) {}
};

struct ButtonEventArgs : EventArgs {
    bool pressed = false;
    ButtonEventArgs() = default;
    explicit ButtonEventArgs(bool p) : pressed(p) {}
};

struct PickupButtonChangeEventArgs : EventArgs {
    bool activated = false;
    PickupButtonChangeEventArgs() = default;
    explicit PickupButtonChangeEventArgs(bool a) : activated(a) {}
};

// The three below are part of the payload family but no event carries them.
struct AirStrikeButtonChangeEventArgs : EventArgs {
    bool activated = false;
};
struct BrainEventArgs : EventArgs {
    int brains = 0;
};
struct DropExperienceEventArgs : EventArgs {
    EnemyTypes enemyType = EnemyTypes::Basic;
};

// A multicast event with payload Args, and one of its handlers. A payload is passed by
// reference: events that reuse one payload object overwrite it before each raise, so a
// handler must copy what it wants to keep.
template <class Args> using GameEvent = engine::Event<Sender, const Args&>;
template <class Args> using GameHandler = typename GameEvent<Args>::Handler;

} // namespace game
