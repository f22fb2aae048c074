/*
 * Follows the pick-up state by writing only the alpha of the button's image, leaving its other
 * colour channels alone. The constructor publishes the instance, so Get works before Start has
 * run.
 */
#include "game/player/PickButton.h"

#include "engine/ColorTarget.h"

namespace game {

PickButton::PickButton() {
    instance = this;
}

PickButton::~PickButton() {
    if (instance == this)
        instance = nullptr;
}

void PickButton::Start() {
    if (!button)
        button = gameObject();
    if (!rend)
        rend = button->GetComponent<engine::IColorTarget>();
    isEnabled_ = false;
}

void PickButton::UpdateButton(Sender, const PickupButtonChangeEventArgs& args) {
    if (rend) {
        engine::Color c = rend->GetColor();
        c.a = args.activated ? 1.0f : 0.0f;
        rend->SetColor(c);
    }
    isEnabled_ = args.activated;
}

} // namespace game
