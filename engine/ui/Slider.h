#pragma once
// A horizontal slider. Pressing anywhere on its track moves the value there and drags it;
// arrows / d-pad left and right step it while focused. fillRect (stretched from the left of
// the track to the value) and handleRect (centred on the value) are placed in each layout
// pass; the track is fillRect's parent (else the slider's own rectangle).
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Keyboard step as a fraction of the range.
    float keyStep = 0.1f;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    // Raised whenever the value changes (by the player or by SetValue).
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    Slider() {
        // The track stays put under the finger; the handle (target graphic) shows the state.
        looks.pressedScale = 1;
    }
    bool CanDrag() const override { return true; }
    bool DragsImmediately() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool OnNavigate(Vector2 dir) override;
    void OnLayout(RectTransform& self) override;

private:
    float Clamp(float v) const;
    void SetFromScreen(Vector2 screen);
    float value_ = 0;
};

} // namespace engine::ui
