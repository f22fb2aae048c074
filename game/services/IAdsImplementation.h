#pragma once
// The advertising service as the ad facade forwards to it. The one live service registers
// itself in Instance when it claims its singleton and clears it when it is destroyed; the
// facade reads Instance at every call and never keeps it.
#include "engine/Delegate.h"

#include <string_view>

namespace game {

class IAdsImplementation {
public:
    using Callback = engine::Delegate<void()>;

    static IAdsImplementation* Instance() { return instance_; }
    // Registers (service) or clears (nullptr) the live service.
    static void SetInstance(IAdsImplementation* service) { instance_ = service; }

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Each interstitial calls callback exactly once, when the advert is over (or failed).
    virtual void ShowInterstitialOnExit(Callback callback) = 0;
    virtual void ShowInterstitialLevelEnd(Callback callback) = 0;
    // After the intro, when the remote configuration asks for it. A service without this
    // placement goes straight on.
    virtual void ShowInterstitialEnterGame(Callback callback) {
        if (callback)
            callback();
    }
    virtual void LoadRewarded(std::string_view placementId) = 0;
    // callback when the reward is earned, cancelCallback when it is not.
    virtual void ShowRewarded(std::string_view placementId, Callback callback,
                              Callback cancelCallback) = 0;
    // Tells the Android side that a story level was finished (once, when it unlocks the next).
    // A service that has no such report leaves it empty.
    virtual void LogLevelEnded(int /*level*/) {}
    // Whether a rewarded video can be asked for now (the bot's continue offer reads it).
    virtual bool RewardedAvailable() const { return true; }

protected:
    ~IAdsImplementation() = default;

private:
    static inline IAdsImplementation* instance_ = nullptr;
};

} // namespace game
