#pragma once
// The shop's rewarded video: a free weapon upgrade pays 300 brains and then runs the weapon
// card's purchase (UpgradeFreeCallback), which buys the upgrade at once when it can.
#include "engine/Object.h"

#include <functional>

namespace game {

class AdsInShop : public engine::Component {
public:
    static constexpr int FreeUpgradeBrains = 300;
    static AdsInShop* Instance() { return instance; }
    // The weapon card's purchaseUpgrade, set when its free-upgrade button is pressed.
    static inline std::function<void()> UpgradeFreeCallback;

    void Awake() override { instance = this; }
    // Has a rewarded video loaded.
    void Start() override;
    void OnDestroy() override;
    void ShowShopUpgradeWeapongFreeVideoReward();
    void ShowShopMoreBrainsVideoReward() {}

private:
    static inline AdsInShop* instance = nullptr;
};

} // namespace game
