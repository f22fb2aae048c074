#pragma once
// The intro: its animation and music, then on to "ModeSelection" (through the enter-game
// interstitial when the remote configuration asks for it). On the very first launch the
// music plays at full volume and only the scene's own control (LoadNextLevel) leaves; later
// the back key or the end of the animation does.
#include "engine/Object.h"

namespace engine {
class AudioSource;
}

namespace game {

class IntroManager : public engine::Component {
public:
    static constexpr const char* NextScene = "ModeSelection";
    // Seconds the advert panel shows before the interstitial is asked for.
    static constexpr float AdPanelSeconds = 1.0f;

    engine::GameObject* introGO = nullptr;
    engine::AudioSource* introTheme = nullptr;
    engine::GameObject* goPanelAds = nullptr;
    // "applicationFirstRun" as read at the first frame.
    int firstRun = 0;

    // Target frame rate 60, shows the intro, reads firstRun, plays the theme.
    void Start() override;
    // The back key skips the intro once the main menu has been seen.
    void Update() override;

    void PlayTheme();
    // Called by the intro animation when it ends.
    void animationEnded();
    // To "ModeSelection", or the advert panel and ShowAd 1.0 s later.
    void LoadNextLevel();
    // The enter-game interstitial; its callback loads "ModeSelection".
    void ShowAd();

private:
    bool leaving_ = false;
};

} // namespace game
