#pragma once
// The shop's rewarded offer (a video that pays brains toward an upgrade) as the shop reaches
// it. The advertising room registers its component in Instance; without one the offer is not
// made.
#include "engine/Delegate.h"

namespace game {

class IAdsInShop {
public:
    using Callback = engine::Delegate<void()>;

    static IAdsInShop* Instance() { return instance_; }
    static void SetInstance(IAdsInShop* ads) { instance_ = ads; }

    // Run again after a rewarded video has paid its brains.
    Callback UpgradeFreeCallback;
    virtual void ShowShopUpgradeWeapongFreeVideoReward() = 0;

protected:
    ~IAdsInShop() = default;

private:
    static inline IAdsInShop* instance_ = nullptr;
};

} // namespace game
