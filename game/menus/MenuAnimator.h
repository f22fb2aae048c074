#pragma once
// A menu's small state machine driven by named triggers ("PlayEndless", "PlayStory",
// "CloseStory"): each trigger shows some panels and hides others, popping them in and out.
// The designer lists what each trigger does; unknown triggers do nothing.
#include "engine/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class MenuAnimator : public engine::Component {
public:
    struct Rule {
        std::string trigger;
        std::vector<engine::GameObject*> show;
        std::vector<engine::GameObject*> hide;
    };
    std::vector<Rule> rules;
    // Triggers fired so far, oldest first (what a designer's animator would have received).
    std::vector<std::string> fired;

    Rule& On(std::string_view trigger);
    void SetTrigger(std::string_view trigger);
};

} // namespace game
