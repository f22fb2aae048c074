#pragma once
// The game's end of com.gravemire.utilities.AdCallback: each answer runs its callback when one
// was given. Reaches the game on the main thread (AndroidBridge).
#include "game/services/AndroidSide.h"

#include <functional>

namespace game {

class AdsCallback : public IAdCallback {
public:
    std::function<void()> onContinueWithFlow, onRewardedEarned, onRewardedDeclined;

    void OnContinueWithFlow() override {
        if (onContinueWithFlow)
            onContinueWithFlow();
    }
    void OnRewardedEarned() override {
        if (onRewardedEarned)
            onRewardedEarned();
    }
    void OnRewardedDeclined() override {
        if (onRewardedDeclined)
            onRewardedDeclined();
    }
};

} // namespace game
