#pragma once
// The services scene's way on: the scene calls GoToIntro once its services exist.
#include "engine/Object.h"

namespace game {

class FirstLoadingServicesChangeScene : public engine::Component {
public:
    static constexpr const char* IntroScene = "Intro";
    // The scene's timer: GoToIntro this many seconds after the first frame (negative: never,
    // the scene calls it itself).
    float autoDelay = -1;

    void Start() override;
    // Loads "Intro".
    void GoToIntro();
};

} // namespace game
