#pragma once
// The settings screen: the music and effects sliders (heard as they move), the privacy policy,
// the consent popup with its revocation, and the way back (button or back key, ignored for
// delayForBackButton seconds after the screen opens). Static instance, set at construction.
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

#include <string>

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Slider;
}

namespace game {

class SoundController;

class SceneController : public engine::Component {
public:
    static inline SceneController* instance = nullptr;
    static SceneController* Get() { return instance; }

    SceneController() { instance = this; }
    ~SceneController() override {
        if (instance == this)
            instance = nullptr;
    }

    // Least seconds between two samples of the effects slider.
    float Delay = 0.15f;
    engine::ClipRef sound;
    float lastTimePlayed = 0;
    engine::ui::Slider* M = nullptr;
    engine::ui::Slider* S = nullptr;
    engine::AudioSource* buttonVolume = nullptr;
    engine::AudioSource* musicVolume = nullptr;
    // Never changed: the guard counts from the scene's load.
    float lastTimePausePressed = 0;
    float delayForBackButton = 0.7f;
    engine::GameObject* soundController = nullptr;
    engine::GameObject* GdpPopup = nullptr;
    // The privacy policy's address (a setting).
    std::string privacyPolicyUrl;

    // Applies the stored levels, then starts the screen's music.
    void Start() override;
    // The back key, once delayForBackButton has passed since the screen opened.
    void Update() override;

    void OnValueChangeSound();
    void OnValueChangeMusic();
    void PlaySound();
    void PlayButtonSound();
    // Leaving: stores both levels (BackToMenu does it first).
    void OnGtfo();
    void GoToPrivacyPolicy();
    void btnOpenGDPRPopup_click();
    void btnCloseGDPRPopup_click();
    void btnRevokeConsent_click();
    // Through the loading scene to the scene the settings were opened from; nothing when that
    // is not a SceneNames member.
    void BackToMenu();
    void LoadSoundSettings();

private:
    SoundController* Sound() const;
};

} // namespace game
