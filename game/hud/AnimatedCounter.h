#pragma once
// A counter that also fires an animator trigger on each update (the kill counter's bump).
#include "game/hud/Counter.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

class AnimatedCounter : public Counter {
public:
    engine::Animator* animator = nullptr;
    // Designer setting: the trigger fired after each update.
    std::string Trigger;

    void UpdateCounter(Sender source, const CounterChangeEventArgs& args) override;
};

} // namespace game
