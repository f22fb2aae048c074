#pragma once
// The intro's animation: the logo drops in and settles, the tagline fades up, then the start
// button pops in and the intro manager hears that the animation ended.
#include "engine/Object.h"

namespace game {

class IntroManager;

class IntroAnimation : public engine::Component {
public:
    engine::GameObject* logo = nullptr;
    engine::GameObject* tagline = nullptr;
    engine::GameObject* startButton = nullptr;
    IntroManager* manager = nullptr;
    // Seconds from the first frame to the end of the animation.
    float length = 3.5f;
    float elapsed = 0;
    bool ended = false;

    void Start() override;
    void Update() override;

private:
    void Pose();
};

} // namespace game
