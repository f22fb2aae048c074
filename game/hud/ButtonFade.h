#pragma once
// A button's fade as a colour target: whoever shows the button as available (alpha 1) or not
// (alpha 0) through IColorTarget, as the pick-up button does, gets it faded to idleAlpha
// instead of gone, so the button keeps its place on the screen and the thumb finds it.
#include "engine/ColorTarget.h"
#include "engine/Object.h"

namespace engine::ui {
class Panel;
}

namespace game::hud {

class ButtonFade : public engine::Component, public engine::IColorTarget {
public:
    engine::ui::Panel* panel = nullptr;
    float idleAlpha = 0.35f;

    engine::Color GetColor() const override { return {1, 1, 1, available_}; }
    void SetColor(engine::Color c) override;

private:
    float available_ = 1;
};

} // namespace game::hud
