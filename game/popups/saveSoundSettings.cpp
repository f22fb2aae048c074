/*
 * Fills the two sliders from the sound controller when the popup starts, and on confirmation
 * passes their values to the run controller to be stored.
 */
#include "game/popups/saveSoundSettings.h"

#include "engine/Engine.h"
#include "engine/ui/Slider.h"
#include "game/run/GameController.h"
#include "game/sound/SoundController.h"

namespace game {

namespace {
SoundController* FindSoundController(engine::Engine& e) {
    // The run controller's sound object is preferred; the scene search covers scenes without a
    // run.
    if (GameController* gc = GameController::Get())
        if (auto* s = dynamic_cast<SoundController*>(gc->SoundController))
            return s;
    return e.FindObjectOfType<SoundController>();
}
} // namespace

void saveSoundSettings::Start() {
    SoundController* sound = FindSoundController(engine());
    if (!sound)
        return;
    // Set without notifying, so that filling the slider is not reported as a change by the player.
    if (sliderVolume)
        sliderVolume->SetValueWithoutNotify(sound->SfxVolume);
    if (sliderMusic)
        sliderMusic->SetValueWithoutNotify(sound->MusicVolume);
}

void saveSoundSettings::SetSoundSettings() {
    // A popup missing a slider stores nothing rather than a silent 0 for it.
    if (GameController* gc = GameController::Get(); gc && sliderVolume && sliderMusic)
        gc->SaveSoundSettings(sliderVolume->value(), sliderMusic->value());
    // The popup closes even when nothing could be stored.
    Hide();
}

} // namespace game
