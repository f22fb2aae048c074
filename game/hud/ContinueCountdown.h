#pragma once
// The continue popup's countdown animation (what a designer's animation does with animation
// events): while its animator is in "Counting" it lowers the popup's CountDown from 10 by one
// each second of the state's time, and on "TimeOut" it declines the offer. The animator runs
// on real time, since the game is frozen while the offer is open.
#include "engine/Object.h"

#include <string_view>

namespace engine {
class Animator;
}

namespace game {
class ContinuePopup;
}

namespace game::hud {

// Seconds the offer counts down.
inline constexpr int ContinueSeconds = 10;

class ContinueCountdown : public engine::Component {
public:
    ContinuePopup* popup = nullptr;
    engine::Animator* animator = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnState(std::string_view state);
};

} // namespace game::hud
