#include "game/services/AdsInShop.h"

#include "engine/Engine.h"
#include "game/services/AdsImplementation.h"
#include "game/shared/IProgressStore.h"

namespace game {

void AdsInShop::Start() {
    if (AdsImplementation* ads = AdsImplementation::Instance())
        ads->LoadRewarded(ads->placements.RewShop);
}

void AdsInShop::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void AdsInShop::ShowShopUpgradeWeapongFreeVideoReward() {
    AdsImplementation* ads = AdsImplementation::Instance();
    if (!ads)
        return;
    ads->ShowRewarded(ads->placements.RewShop,
                      [] {
                          engine::Engine* e = engine::Engine::TryGet();
                          if (IProgressStore* store =
                                  e ? e->FindObjectOfType<IProgressStore>() : nullptr)
                              store->brains() += FreeUpgradeBrains;
                          if (UpgradeFreeCallback)
                              UpgradeFreeCallback();
                      },
                      {});
}

} // namespace game
