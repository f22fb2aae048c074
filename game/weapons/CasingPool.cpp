/*
 * Lends casing objects out and takes them back. Obtain takes from the front of the free list and
 * Free appends at its end, so the casing that has rested longest goes out next. The object handed
 * over is still inactive until Casing::Launch switches it on. The list holds only resting casings,
 * while casingsSpawned counts those that are out.
 */
#include "game/weapons/CasingPool.h"

#include "engine/Log.h"
#include "game/actions/Actions.h"
#include "game/actions/FadeOut.h"
#include "game/actions/Run.h"
#include "game/actions/Sequence.h"
#include "game/weapons/Casing.h"

namespace game {

namespace {

// Every casing may fade at once: a sequence of two runs and a fade each. The timed actions'
// pools get that many up front, so a crowd of falling casings never grows them mid-run.
void WarmFadeActions(int casings) {
    using namespace GameScripts::Utilities;
    std::vector<Action*> items;
    items.reserve(static_cast<size_t>(casings) * 4);
    // All actions are taken before any is given back, since one returned inside the loop could be
    // handed out again; 24 casings hold 96 at once.
    for (int i = 0; i < casings; ++i) {
        items.push_back(Actions::action<Sequence>());
        items.push_back(Actions::action<Run>());
        items.push_back(Actions::action<Run>());
        items.push_back(Actions::action<FadeOut>());
    }
    Pools::freeAll(&items);
    Actions::actionsPending.reserve(Actions::actionsPending.size() + static_cast<size_t>(casings));
}

} // namespace

void CasingPool::Start() {
    instance = this;
    growPool(MaxCasings);
}

void CasingPool::OnDestroy() {
    // Another pool that has become the instance since then is left in place.
    if (instance == this)
        instance = nullptr;
}

void CasingPool::growPool(int n) {
    if (sizeOfPool >= n) {
        sizeOfPool += n;
        return;
    }
    // Without a template no object is made, and Obtain returns nullptr once the free list is
    // empty.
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
    WarmFadeActions(static_cast<int>(casings.size()) + casingsSpawned);
}

engine::GameObject* CasingPool::Obtain() {
    if (casingsSpawned >= MaxCasings || casings.empty()) {
        growPool(2 * sizeOfPool);
        MaxCasings = sizeOfPool;
    }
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
    // A casing listed twice could be lent to two callers, so a repeated Free stops here and leaves
    // casingsSpawned as it was.
    for (Casing* free : casings)
        if (free == c)
            return;
    casings.push_back(c);
    --casingsSpawned;
}

} // namespace game
