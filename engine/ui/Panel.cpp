/*
 * Runs a panel's show and hide animation as a small state machine. t_ is the progress from 0
 * hidden to 1 shown, and fade_ and scale_ are derived from it; Show and Hide pick the direction,
 * Update moves t_ and raises the event on arrival. Both directions share t_, so reversing midway
 * carries on from the current progress.
 */
#include "engine/ui/Panel.h"

#include "engine/Engine.h"

#include <cmath>

namespace engine::ui {

namespace {
// Runs from 0 at t = 0 to 1 at t = 1 and rises slightly above 1 on the way, which gives the pop.
float EaseOutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
} // namespace

void Panel::Show() {
    if (showSeconds <= 0) {
        ShowImmediate();
        return;
    }
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
        // OnDisable leaves t_ at 1, so a newly activated panel has to be put back to 0.
        t_ = 0;
    } else if (anim_ == Anim::None) {
        return; // already shown
    }
    // From hidden, or back from wherever an out-animation had got to.
    anim_ = Anim::Showing;
    fade_ = std::min(1.0f, t_ * 1.6f);
    scale_ = popScale + (1 - popScale) * EaseOutBack(t_);
}

void Panel::Hide() {
    // Under an inactive parent the panel's own active flag is still cleared, so it does not
    // reappear with the parent.
    if (!gameObject()->activeInHierarchy() || hideSeconds <= 0) {
        HideImmediate();
        return;
    }
    if (anim_ == Anim::Hiding)
        return;
    anim_ = Anim::Hiding;
}

void Panel::ShowImmediate() {
    anim_ = Anim::None;
    t_ = fade_ = scale_ = 1;
    if (!gameObject()->activeSelf())
        gameObject()->SetActive(true);
    onShown.Raise();
}

void Panel::HideImmediate() {
    anim_ = Anim::None;
    if (gameObject()->activeSelf())
        gameObject()->SetActive(false);
    onHidden.Raise();
}

bool Panel::visible() const {
    return gameObject()->activeInHierarchy() && anim_ != Anim::Hiding;
}

void Panel::Update() {
    if (anim_ == Anim::None)
        return;
    const float dt = engine().time().unscaledDeltaTime;
    if (anim_ == Anim::Showing) {
        t_ = std::min(1.0f, t_ + dt / showSeconds);
        fade_ = std::min(1.0f, t_ * 1.6f);
        scale_ = popScale + (1 - popScale) * EaseOutBack(t_);
        if (t_ >= 1) {
            anim_ = Anim::None;
            fade_ = scale_ = 1;
            onShown.Raise();
        }
    } else {
        t_ = std::max(0.0f, t_ - dt / hideSeconds);
        fade_ = t_;
        scale_ = popScale + (1 - popScale) * t_;
        if (t_ <= 0) {
            anim_ = Anim::None;
            gameObject()->SetActive(false);
            // Raised last, so a handler that calls Show() starts an animation that nothing here
            // overwrites.
            onHidden.Raise();
        }
    }
}

void Panel::OnEnable() {
    if (!animateOnEnable || showSeconds <= 0 || anim_ == Anim::Showing)
        return;
    t_ = 0;
    anim_ = Anim::Showing;
    fade_ = 0;
    scale_ = popScale;
}

void Panel::OnDisable() {
    // Whatever deactivated it, the next activation starts fully shown.
    anim_ = Anim::None;
    t_ = fade_ = scale_ = 1;
}

} // namespace engine::ui
