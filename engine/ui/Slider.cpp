/*
 * Maps a pointer position or a navigation step to a value, and the value to the anchors of the
 * fill and handle. SetValue clamps and raises onValueChanged only on a real change, while OnLayout
 * turns the stored value into a fraction of the range and places both parts.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui {

float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    if (v == value_)
        return;
    value_ = v;
    onValueChanged.Raise(v);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue)
        return 0;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetFromScreen(Vector2 screen) {
    // The fill's parent spans the whole range, while the fill itself is only as wide as the value.
    RectTransform* track = nullptr;
    if (fillRect && fillRect->transform()->parent())
        track = fillRect->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    if (!track)
        track = GetComponent<RectTransform>();
    if (!track || !track->laidOut())
        return;
    const Rect& r = track->rect();
    if (r.w <= 0)
        return;
    Vector2 local = track->ScreenToLocal(screen);
    SetNormalizedValue(Mathf::Clamp01((local.x - r.x) / r.w));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable())
        SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable())
        SetFromScreen(e.position);
}

bool Slider::OnNavigate(Vector2 dir) {
    if (std::fabs(dir.x) < 0.5f || !IsInteractable())
        return false;
    float step = keyStep * (maxValue - minValue);
    // Moves by at least 1: a range of 3 with keyStep 0.1 gives 0.3, which rounds to 0 and would
    // never move.
    if (wholeNumbers)
        step = std::max(1.0f, std::round(step));
    SetValue(value_ + (dir.x > 0 ? step : -step));
    return true;
}

void Slider::OnLayout(RectTransform&) {
    // Fits the value to the current limits without raising onValueChanged.
    value_ = Clamp(value_);
    const float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {t, 1};
    }
    if (handleRect) {
        handleRect->anchorMin = handleRect->anchorMax = {t, 0.5f};
        handleRect->pivot = {0.5f, 0.5f};
    }
}

} // namespace engine::ui
