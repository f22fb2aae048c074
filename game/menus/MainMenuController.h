#pragma once
// The main menu's scene controller: the stored volumes, the featured character dressed by the
// skin manager, and the experience bar. Static instance, set at construction.
#include "engine/Object.h"

namespace engine {
class AudioSource;
}

namespace game {

class ExperienceBarController;
class MainMenuUIController;

class MainMenuController : public engine::Component {
public:
    static inline MainMenuController* instance = nullptr;
    static MainMenuController* Get() { return instance; }
    MainMenuController() { instance = this; }
    ~MainMenuController() override {
        if (instance == this)
            instance = nullptr;
    }

    ExperienceBarController* ExperienceBar = nullptr;
    MainMenuUIController* MenuUiEvents = nullptr;
    engine::AudioSource* mainTheme = nullptr;
    engine::AudioSource* buttonsSound = nullptr;
    float musicVolume = 0;
    // The featured character's SkeletonAnimation.
    engine::Component* skeleton = nullptr;

    void Start() override;
    // mainTheme at volume, playing.
    void playMusicAtTheMainMenu(float volume);
};

} // namespace game
