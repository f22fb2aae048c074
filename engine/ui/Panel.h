#pragma once
// A group of widgets: its alpha multiplies everything under it, `interactable` false disables
// the selectables under it, and `blocksInput` makes it modal: while it is active, pointers,
// mapped keys and focus reach only what is inside it (a press outside raises
// onPressOutside and goes nowhere), so a popup blocks what is under it even where it does not
// cover. Show() and Hide() animate it in and out (scale pop and fade, unscaled time, so they
// work with the game frozen); Hide deactivates the object when the animation ends.
#include "engine/ColorTarget.h"
#include "engine/Event.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Panel : public Widget, public IColorTarget {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksInput = false;
    float showSeconds = 0.22f;
    float hideSeconds = 0.14f;
    // Scale it pops in from and shrinks to.
    float popScale = 0.82f;
    // Plays the in-animation whenever the object becomes active, however that happens (a
    // parent's Show, game code calling SetActive).
    bool animateOnEnable = false;
    Event<> onPressOutside;
    Event<> onShown;
    Event<> onHidden;

    // Activates the object and plays the in-animation.
    void Show();
    // Plays the out-animation, then deactivates the object (at once when already inactive).
    void Hide();
    void ShowImmediate();
    void HideImmediate();
    // Active and not on its way out.
    bool visible() const;
    bool animating() const { return anim_ != Anim::None; }

    // Alpha times the animation's fade.
    float effectiveAlpha() const { return alpha * fade_; }
    bool effectiveInteractable() const { return interactable && anim_ != Anim::Hiding; }
    float VisualScale() const override { return scale_; }
    Color GetColor() const override { return {1, 1, 1, alpha}; }
    void SetColor(Color c) override { alpha = c.a; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    enum class Anim : uint8_t { None, Showing, Hiding };
    Anim anim_ = Anim::None;
    float t_ = 1;
    float fade_ = 1;
    float scale_ = 1;
};

} // namespace engine::ui
