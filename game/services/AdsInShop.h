#pragma once
// The shop's rewarded video: a free weapon upgrade pays 300 brains and then runs the weapon
// card's purchase (UpgradeFreeCallback), which buys the upgrade at once when it can.
#include "engine/Object.h"
#include "game/shared/IAdsInShop.h"

namespace game {

// UpgradeFreeCallback (IAdsInShop) is the weapon card's purchaseUpgrade, set when its
// free-upgrade offer is taken.
class AdsInShop : public engine::Component, public IAdsInShop {
public:
    static constexpr int FreeUpgradeBrains = 300;
    static AdsInShop* Instance() { return instance; }

    void Awake() override;
    // Has a rewarded video loaded.
    void Start() override;
    void OnDestroy() override;
    void ShowShopUpgradeWeapongFreeVideoReward() override;
    void ShowShopMoreBrainsVideoReward() {}

private:
    static inline AdsInShop* instance = nullptr;
};

} // namespace game
