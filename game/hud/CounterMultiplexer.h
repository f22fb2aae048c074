#pragma once
// Several text widgets that always show the same text (a number and its glow copy).
#include "engine/Object.h"

#include <string_view>
#include <vector>

namespace engine::ui {
class Text;
}

namespace game {

class CounterMultiplexer : public engine::Component {
public:
    std::vector<engine::ui::Text*> Texts;

    // Writes text into every non-empty entry of Texts.
    void SetText(std::string_view text);
};

} // namespace game
