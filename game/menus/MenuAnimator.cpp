/*
 * Maps trigger names to lists of objects to hide and show. On finds or creates the rule to be
 * filled, and SetTrigger applies the matching ones and records the name in fired, even when no
 * rule matches.
 */
#include "game/menus/MenuAnimator.h"

#include "engine/ui/Panel.h"

namespace game {

namespace {
// A Panel, where present, handles showing and hiding itself; other objects are switched active or
// inactive.
void Show(engine::GameObject* go, bool show) {
    if (!go)
        return;
    if (auto* panel = go->GetComponent<engine::ui::Panel>()) {
        if (show)
            panel->Show();
        else
            panel->Hide();
        return;
    }
    go->SetActive(show);
}
} // namespace

MenuAnimator::Rule& MenuAnimator::On(std::string_view trigger) {
    for (Rule& r : rules)
        if (r.trigger == trigger)
            return r;
    rules.push_back({std::string(trigger), {}, {}});
    return rules.back();
}

void MenuAnimator::SetTrigger(std::string_view trigger) {
    fired.emplace_back(trigger);
    for (const Rule& r : rules) {
        if (r.trigger != trigger)
            continue;
        // Hiding comes first, so an object in both lists ends up shown.
        for (engine::GameObject* go : r.hide)
            Show(go, false);
        for (engine::GameObject* go : r.show)
            Show(go, true);
    }
}

} // namespace game
