#pragma once
// The ammunition counter: a value of 0 or less shows DefaultSymbol instead of a number.
#include "game/hud/Counter.h"

#include <string>

namespace game {

class AmmoCounter : public Counter {
public:
    // Designer setting.
    std::string DefaultSymbol;

    void UpdateCounter(Sender source, const CounterChangeEventArgs& args) override;
};

} // namespace game
