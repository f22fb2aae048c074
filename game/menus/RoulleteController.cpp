/*
 * Builds a strip of items with the prize near its end, slides it to a fixed position and pays the
 * prize out. Start chooses the prize before anything moves, then schedules FireRoulette; Move
 * shifts the strip frame by frame and schedules AnimateOnRouletteEnd, which shows the claim
 * buttons. Both buttons lead to Claim, which stores the date that TimeLeftForNext reads and
 * schedules the return to the menu. The flags spinning_, spun_ and claimed_ keep the spin and the
 * payout from happening twice.
 */
#include "game/menus/RoulleteController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/WallClock.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/ItemRoulette.h"
#include "game/menus/StoredDates.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/services/ActivityHandler.h"

namespace game {

using engine::WallClock;

int64_t RoulleteController::TimeLeftForNext() {
    const int64_t now = WallClock::Now();
    // Without a usable date the last claim is placed a day before Midnight(now), further back than
    // the wait is long, so the roulette is open.
    const int64_t last =
        StoredDates::Read(engine::Engine::Get().prefs(), PrefKeys::lastRouletteDate, now)
            .value_or(WallClock::Midnight(now) - WallClock::Day);
    const int64_t elapsed = now - last;
    // The wait is 21600 seconds, so a claim made 7200 seconds ago leaves 14400.
    return elapsed > TimeToEnableNextRoulette ? 0 : TimeToEnableNextRoulette - elapsed;
}

bool RoulleteController::IsAvaliable() {
    return TimeLeftForNext() == 0;
}

void RoulleteController::Awake() {
    ActivityHandler::LoadReward(RewardedPlacement, {});
}

// Takes the item from the factory, or makes a bare one when there is no factory or it returns
// null. Type, amount and position are set here in both cases.
ItemRoulette* RoulleteController::Create(const RoulettePrize& prize, int slot) {
    ItemRoulette* item = makeItem ? makeItem(itemsContainer, prize) : nullptr;
    if (!item) {
        engine::GameObject* o = engine().CreateObject("ItemRoulette");
        if (itemsContainer)
            o->transform()->SetParent(itemsContainer, false);
        item = o->AddComponent<ItemRoulette>();
    }
    item->type = prize.type;
    item->Ammount = prize.amount;
    // Slots are evenly spaced from 0: with the default spacing of 347.6, slot 2 sits at 695.2.
    if (auto* rt = engine::ui::RectTransform::Of(item->gameObject()))
        rt->SetAnchoredPosition({slot * itemSpacing, rt->anchoredPosition().y});
    else
        item->transform()->SetLocalPosition({slot * itemSpacing, 0, 0});
    lstItemsCreated.push_back(item);
    return item;
}

void RoulleteController::Start() {
    engine::PreferenceStore& prefs = engine().prefs();
    _lastRoulleteItem = PrefKeys::Get(prefs, PrefKeys::lastRoulleteItem);
    // The stored index may not fit the current list, for instance after the list got shorter;
    // starting again at 0 keeps the indexing below in range.
    if (ItemsToWin.empty() || _lastRoulleteItem < 0 ||
        _lastRoulleteItem >= static_cast<int>(ItemsToWin.size()))
        _lastRoulleteItem = 0;
    lstItemsCreated.clear();
    lstItemsCreated.reserve(static_cast<size_t>(MaxItemsToCompleteRoulette));
    // No index equals -1, so the first filler is free.
    int previousFiller = -1;
    for (int i = 0; i < MaxItemsToCompleteRoulette; ++i) {
        // The prize takes the third slot from the end: slot 27 of 30, with slots 28 and 29 for
        // fillers after it.
        if (i + 3 == MaxItemsToCompleteRoulette && !ItemsToWin.empty()) {
            _awardedItem = Create(ItemsToWin[static_cast<size_t>(_lastRoulleteItem)], i);
            // The step to the next prize is saved now and not at the claim, so leaving early uses
            // this prize up. With four prizes, index 3 goes back to 0.
            _lastRoulleteItem = (_lastRoulleteItem + 1) % static_cast<int>(ItemsToWin.size());
            PrefKeys::Set(prefs, PrefKeys::lastRoulleteItem, _lastRoulleteItem);
            prefs.Save();
            continue;
        }
        if (ItemsAvaliable.empty())
            continue;
        int c = engine().random().Range(0, static_cast<int>(ItemsAvaliable.size()));
        // Two fillers never match side by side (the data holds at least two).
        while (ItemsAvaliable.size() > 1 && c == previousFiller)
            c = engine().random().Range(0, static_cast<int>(ItemsAvaliable.size()));
        previousFiller = c;
        Create(ItemsAvaliable[static_cast<size_t>(c)], i);
    }
    _from = StripPosition();
    _to = endPosition;
    Invoke("FireRoulette", 1.0f, [this] { FireRoulette(); });
}

void RoulleteController::FireRoulette() {
    // One spin per visit: calls during the spin or after it are ignored.
    if (spinning_ || spun_)
        return;
    spinning_ = true;
    PlaySoundRoulette();
    InvokeRepeating("PlaySoundRoulette", 0.1f, 0.1f, [this] { PlaySoundRoulette(); });
    StartCoroutine(Move(_from, _to, TimeInSeconds));
}

void RoulleteController::PlaySoundRoulette() {
    countSounds += 1;
    // The first 16 calls play and the 17th ends the repetition. The name must match the one given
    // to InvokeRepeating.
    if (countSounds > 16) {
        CancelInvoke("PlaySoundRoulette");
        return;
    }
    Play(sndRoulette);
}

engine::Routine RoulleteController::Move(float pos1, float pos2, float time) {
    float timer = 0;
    // timer / time stays between 0 and 1; at 1.5 of 3 seconds the curve is read at 0.5. The last
    // frame in the loop can fall short of the end, so the strip is set to pos2 afterwards.
    while (timer <= time) {
        SetStripPosition(pos1 + (pos2 - pos1) * SpeedCurve(timer / time));
        co_await engine::NextFrame();
        timer += engine().time().deltaTime;
    }
    Play(sndWin);
    SetStripPosition(pos2);
    spinning_ = false;
    spun_ = true;
    Invoke("AnimateOnRouletteEnd", 0.2f, [this] { AnimateOnRouletteEnd(); });
}

void RoulleteController::AnimateOnRouletteEnd() {
    // The claim buttons wait for the prize to be shown.
    for (engine::ui::Button* b : {btnClaim, btnClaimX2})
        if (b)
            b->gameObject()->SetActive(true);
    if (animatorRoullete)
        animatorRoullete->SetTrigger("Disappear");
    for (ItemRoulette* item : lstItemsCreated)
        if (item && item->AnimatorController)
            item->AnimatorController->SetTrigger(item == _awardedItem ? "Select" : "Disappear");
}

void RoulleteController::btnClaim_clicked() {
    Claim(1);
}

void RoulleteController::btnClaimVideo_clicked() {
    if (claimed_)
        return;
    // The advert may finish after this scene is gone, so the callback keeps the object's id
    // instead of a pointer and looks the controller up again. If a lookup finds nothing, no claim
    // is made.
    const uint64_t id = gameObject()->id();
    ActivityHandler::ShowReward(
        RewardedPlacement,
        [id] {
            if (engine::Engine* e = engine::Engine::TryGet())
                if (engine::GameObject* o = e->FindById(id))
                    if (auto* c = o->GetComponent<RoulleteController>())
                        c->Claim(2);
        },
        [] {});
}

void RoulleteController::Claim(int multiplyBy) {
    if (claimed_)
        return;
    // Set first, so an advert that ends after a plain claim cannot pay a second time.
    claimed_ = true;
    // The wait starts here, before the payout, and also when there is no prize or no loaded save.
    StoredDates::Write(engine().prefs(), PrefKeys::lastRouletteDate, WallClock::Now());
    engine().prefs().Save();
    if (btnClaim)
        btnClaim->interactable = false;
    if (btnClaimX2)
        btnClaimX2->interactable = false;
    Play(sndCoins);
    if (_awardedItem) {
        if (SaveData* store = SaveData::Instance(); store && store->HasData()) {
            // The sum is made in 64 bits and capped at the largest int: 2147483600 plus 100 gives
            // 2147483647 instead of overflowing.
            const int64_t amount = static_cast<int64_t>(_awardedItem->Ammount) * multiplyBy;
            auto add = [amount](int& v) {
                v = static_cast<int>(std::min<int64_t>(int64_t{v} + amount, 2147483647));
            };
            if (_awardedItem->type == ItemRouletteType::Coins)
                add(store->brains());
            else if (_awardedItem->type == ItemRouletteType::Diamonds)
                add(store->diamonds());
            store->Save();
        }
    }
    Invoke("GoToMainMenu", 1.5f, [this] { GoToMainMenu(); });
}

void RoulleteController::GoToMainMenu() {
    if (engine().HasScene("MainMenu"))
        engine().LoadScene("MainMenu");
    else
        engine::Log::Warning("Roulette: no \"MainMenu\" scene to go back to");
}

float RoulleteController::SpeedCurve(float t) const {
    if (speedCurve.empty())
        return t;
    if (t <= speedCurve.front().x)
        return speedCurve.front().y;
    // The keys must be sorted by rising x, as the first key at or after t closes the segment.
    // Between (0, 0) and (0.5, 0.8), t = 0.25 gives 0.4.
    for (size_t i = 1; i < speedCurve.size(); ++i) {
        const engine::Vector2 a = speedCurve[i - 1], b = speedCurve[i];
        if (t <= b.x)
            return a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x);
    }
    // Past the last key the curve goes on along its last slope (the position is not clamped).
    const engine::Vector2 a = speedCurve[speedCurve.size() - 2], b = speedCurve.back();
    return b.y + (b.y - a.y) * (t - b.x) / (b.x - a.x);
}

float RoulleteController::StripPosition() const {
    if (!itemsContainer)
        return 0;
    if (auto* rt = engine::ui::RectTransform::Of(itemsContainer->gameObject()))
        return rt->anchoredPosition().x;
    return itemsContainer->localPosition().x;
}

// Writes the same property that StripPosition reads, so _from and _to share one coordinate system;
// the other coordinates are kept.
void RoulleteController::SetStripPosition(float x) {
    if (!itemsContainer)
        return;
    if (auto* rt = engine::ui::RectTransform::Of(itemsContainer->gameObject()))
        rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
    else {
        engine::Vector3 p = itemsContainer->localPosition();
        itemsContainer->SetLocalPosition({x, p.y, p.z});
    }
}

// A missing source or clip means silence, so callers need no checks of their own.
void RoulleteController::Play(const engine::ClipRef& clip) {
    if (Audio && clip)
        Audio->PlayOneShot(clip);
}

} // namespace game
