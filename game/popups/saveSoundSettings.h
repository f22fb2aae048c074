#pragma once
// The sound-settings popup: two sliders that change the effects and music volumes live (their
// SliderValueSenders) and a confirm button that stores both and closes the popup.
#include "game/popups/SimplePopup.h"

namespace engine::ui {
class Slider;
}

namespace game {

class saveSoundSettings : public SimplePopup {
public:
    engine::ui::Slider* sliderVolume = nullptr;
    engine::ui::Slider* sliderMusic = nullptr;

    // Sets the sliders to the sound controller's current volumes (before the first frame).
    void Start() override;
    // Stores both slider values through the run controller and hides the popup.
    void SetSoundSettings();
};

} // namespace game
