/*
 * Offers the shop's rewarded video and pays for it when it was watched. Start asks for the video;
 * the button's method shows it with a reward callback and an empty cancel callback, so declining
 * changes nothing. The payment goes to the progress store, then control passes to
 * UpgradeFreeCallback.
 */
#include "game/services/AdsInShop.h"

#include "engine/Engine.h"
#include "game/services/AdsImplementation.h"
#include "game/shared/IProgressStore.h"

namespace game {

void AdsInShop::Awake() {
    instance = this;
    // A stand-in registered first (tests) keeps its place.
    if (!IAdsInShop::Instance())
        IAdsInShop::SetInstance(this);
}

void AdsInShop::Start() {
    if (AdsImplementation* ads = AdsImplementation::Instance())
        ads->LoadRewarded(ads->placements.RewShop);
}

void AdsInShop::OnDestroy() {
    if (instance == this)
        instance = nullptr;
    if (IAdsInShop::Instance() == this)
        IAdsInShop::SetInstance(nullptr);
}

void AdsInShop::ShowShopUpgradeWeapongFreeVideoReward() {
    AdsImplementation* ads = AdsImplementation::Instance();
    if (!ads)
        return;
    const uint64_t id = gameObject()->id();
    ads->ShowRewarded(ads->placements.RewShop,
                      [id] {
                          engine::Engine* e = engine::Engine::TryGet();
                          if (!e)
                              return;
                          // Paid before the callback runs, because the purchase spends from this
                          // balance: 50 brains become 350 first. The payment does not need the
                          // shop, so it is made even when the lookup below finds nothing.
                          if (IProgressStore* store = e->FindObjectOfType<IProgressStore>())
                              store->brains() += FreeUpgradeBrains;
                          engine::GameObject* go = e->FindById(id);
                          auto* self = go ? go->GetComponent<AdsInShop>() : nullptr;
                          if (self && self->UpgradeFreeCallback)
                              self->UpgradeFreeCallback();
                      },
                      {});
}

} // namespace game
