/*
 * Keeps a free list of inactive casing objects. Obtain hands out the one at the front and Free
 * puts it back at the end, so the casing that has rested longest is reused first. When the list
 * runs dry, Obtain grows it.
 */
#include "game/player/CasingPool.h"

#include "engine/Log.h"
#include "game/player/Casing.h"

namespace game {

void CasingPool::Start() {
    instance = this;
    growPool(MaxCasings);
}

void CasingPool::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void CasingPool::growPool(int n) {
    if (sizeOfPool >= n) {
        sizeOfPool += n;
        return;
    }
    if (casing.empty() || !engine().HasTemplate(casing)) {
        engine::Log::Error("CasingPool: no casing template \"%s\"", casing.c_str());
        sizeOfPool += n;
        return;
    }
    const int make = n - sizeOfPool;
    casings.reserve(casings.size() + static_cast<size_t>(make));
    for (int i = 0; i < make; ++i) {
        engine::GameObject* go = engine().Instantiate(casing, InvalidPosition, transform());
        go->SetActive(false);
        if (auto* c = go->GetComponent<Casing>()) {
            c->source = this;
            casings.push_back(c);
            ++created_;
        }
    }
    sizeOfPool += n;
}

engine::GameObject* CasingPool::Obtain() {
    if (casingsSpawned >= MaxCasings || casings.empty()) {
        growPool(2 * sizeOfPool);
        MaxCasings = sizeOfPool;
    }
    // Growing adds nothing without a casing template, so callers must be ready for null.
    if (casings.empty())
        return nullptr;
    Casing* c = casings.front();
    casings.erase(casings.begin());
    ++casingsSpawned;
    return c->gameObject();
}

void CasingPool::Free(engine::GameObject* casingObject) {
    auto* c = casingObject ? casingObject->GetComponent<Casing>() : nullptr;
    if (!c)
        return;
    casingObject->SetActive(false);
    c->Reset();
    // A casing freed twice is already listed; adding it again would hand one object to two callers
    // and lower casingsSpawned twice.
    for (Casing* free : casings)
        if (free == c)
            return;
    casings.push_back(c);
    --casingsSpawned;
}

} // namespace game
