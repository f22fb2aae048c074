#pragma once
// The continue popup's countdown animation (what a designer's animation does with animation
// events): on entering its states "Count10" ... "Count0" it sets the popup's CountDown, and
// on "TimeOut" it declines the offer. The animator runs on real time, since the game is frozen
// while the offer is open.
#include "engine/Object.h"

#include <string_view>

namespace engine {
class Animator;
}

namespace game {
class ContinuePopup;
}

namespace game::hud {

class ContinueCountdown : public engine::Component {
public:
    ContinuePopup* popup = nullptr;
    engine::Animator* animator = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnState(std::string_view state);
};

} // namespace game::hud
