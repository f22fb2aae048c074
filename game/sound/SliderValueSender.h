#pragma once
// Links a volume slider to the run's sound controller: the effects slider (isASoundSlider)
// drives AdjustSound, the music slider AdjustMusic. The lowest tenth of the slider means
// silence. Values are only applied here; the sound-settings popup stores them on confirm.
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine::ui {
class Slider;
}

namespace game {

class SoundController;

class SliderValueSender : public engine::Component {
public:
    // The slider; the one on this object when not set.
    engine::ui::Slider* slide = nullptr;
    // true for the effects slider, false for the music slider.
    bool isASoundSlider = true;

    // Bound to the slider's value-changed event (the one isASoundSlider picks). A value below
    // 0.1 is set to 0 on the slider first, then handed to the controller.
    void AdjustSound();
    void AdjustMusic();

    // Sets the slider to the controller's current volume (without raising its event) and
    // binds the handler; before the first frame.
    void Start() override;
    void OnDestroy() override;

private:
    SoundController* Controller() const;
    float SnappedValue();
    engine::HandlerId bound_ = 0;
};

} // namespace game
