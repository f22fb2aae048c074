/*
 * Turns the flags that the UI module and subclasses set on a widget into one state, and eases its
 * tint and scale towards the looks of that state. A widget joins the module in OnEnable, or in a
 * later Update when the module was not there yet, and OnDisable takes it out and clears its held
 * state.
 */
#include "engine/ui/Selectable.h"

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIModule.h"

#include <cmath>

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && panelsInteractable && isActiveAndEnabled();
}

bool Selectable::shownPressed() const {
    return (pressMask & overMask) != 0 || keyHeld || flash_ > 0;
}

SelectState Selectable::state() const {
    // The order is the priority: a disabled widget shows no press, and a press hides the focus
    // look.
    if (!IsInteractable())
        return SelectState::Disabled;
    if (shownPressed())
        return SelectState::Pressed;
    if (focused_ && ui_ && ui_->focusVisible())
        return SelectState::Focused;
    return SelectState::Normal;
}

void Selectable::SetFocused(bool f) {
    if (f == focused_)
        return;
    focused_ = f;
    if (f)
        OnFocus();
    else
        OnBlur();
}

void Selectable::Awake() {
    ui_ = UIModule::Find(engine());
}

void Selectable::OnEnable() {
    if (ui_)
        ui_->Register(this);
}

void Selectable::OnDisable() {
    // Runs first, while pressMask, keyHeld and focused_ still tell the subclass what was held.
    OnDeactivated(gameObject()->destroyed());
    if (ui_)
        ui_->Forget(this);
    pressMask = overMask = 0;
    keyHeld = false;
    focused_ = false;
    flash_ = 0;
    scale_ = 1;
}

void Selectable::Update() {
    if (!ui_) {
        // Built before the UI module was installed: join it now.
        ui_ = UIModule::Find(engine());
        if (ui_)
            ui_->Register(this);
    }
    const float dt = engine().time().unscaledDeltaTime;
    if (flash_ > 0)
        flash_ -= dt;
    Color target = looks.normal;
    float targetScale = 1;
    switch (state()) {
    case SelectState::Normal:
        break;
    case SelectState::Focused:
        target = looks.focused;
        targetScale = looks.focusedScale;
        break;
    case SelectState::Pressed:
        target = looks.pressed;
        targetScale = looks.pressedScale;
        break;
    case SelectState::Disabled:
        target = looks.disabled;
        break;
    }
    // Easing that does not depend on the frame rate: 1 - e^-3, about 95 % of the gap, closes
    // within fadeSeconds. At 0.08 s a 16 ms frame gives k = 0.45.
    const float k = looks.fadeSeconds > 0 ? 1.0f - std::exp(-3.0f * dt / looks.fadeSeconds) : 1.0f;
    if (!targetGraphic && !ownGraphic_)
        ownGraphic_ = GetComponent<Graphic>();
    Graphic* g = targetGraphic ? targetGraphic : ownGraphic_;
    if (g)
        g->stateTint = Color::Lerp(g->stateTint, target, k);
    scale_ += (targetScale - scale_) * k;
    if (std::fabs(scale_ - targetScale) < 0.001f)
        scale_ = targetScale;
}

} // namespace engine::ui
