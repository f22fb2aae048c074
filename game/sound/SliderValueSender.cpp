/*
 * Passes a volume slider's value on to the sound controller and, once at start, copies the
 * controller's volume to the slider. A change on the slider runs the bound handler, which picks
 * AdjustSound or AdjustMusic; both snap the value first and look the controller up afresh, so a
 * scene without one is tolerated.
 */
#include "game/sound/SliderValueSender.h"

#include "engine/ui/Slider.h"
#include "game/run/GameController.h"
#include "game/sound/SoundController.h"

namespace game {

SoundController* SliderValueSender::Controller() const {
    GameController* gc = GameController::Get();
    return gc ? dynamic_cast<SoundController*>(gc->SoundController) : nullptr;
}

void SliderValueSender::Start() {
    if (!slide)
        slide = GetComponent<engine::ui::Slider>();
    if (!slide)
        return;
    if (SoundController* sc = Controller())
        slide->SetValueWithoutNotify(
            sc->GetVolume(isASoundSlider ? SoundTypes::Sound : SoundTypes::Music));
    bound_ = slide->onValueChanged.Add([this](float) {
        if (isASoundSlider)
            AdjustSound();
        else
            AdjustMusic();
    });
}

void SliderValueSender::OnDestroy() {
    if (slide && bound_)
        slide->onValueChanged.Remove(bound_);
    bound_ = 0;
}

// The caller must have checked slide. A value of 0.07 becomes 0, while 0.3 passes unchanged.
float SliderValueSender::SnappedValue() {
    if (slide->value() < 0.1f)
        slide->SetValueWithoutNotify(0.0f);
    return slide->value();
}

void SliderValueSender::AdjustSound() {
    if (!slide)
        return;
    const float v = SnappedValue();
    if (SoundController* sc = Controller())
        sc->AdjustSound(v);
}

void SliderValueSender::AdjustMusic() {
    if (!slide)
        return;
    const float v = SnappedValue();
    if (SoundController* sc = Controller())
        sc->AdjustMusic(v);
}

} // namespace game
