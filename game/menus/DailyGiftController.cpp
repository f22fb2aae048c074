/*
 * Works out whether today's gift is due and pays it out. Start turns the saved claim count into
 * the calendar's look and opens the claim panel; the UI controller's buttons then come back
 * through Consume, which grants the gift, stores the new count and date, and moves the display on.
 * _actualDay links all of this: it is both the number of gifts claimed and the zero-based index of
 * the next one.
 */
#include "game/menus/DailyGiftController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/WallClock.h"
#include "engine/audio/AudioSource.h"
#include "game/menus/DailyGiftItem.h"
#include "game/menus/DailyGiftUIController.h"
#include "game/menus/StoredDates.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/shared/Enums.h"

#include <algorithm>

namespace game {

using engine::WallClock;

DailyGiftController* DailyGiftController::Instance = nullptr;

bool DailyGiftController::IsDailyGiftAvaliable() {
    const int64_t now = WallClock::Now();
    const int64_t today = WallClock::Midnight(now);
    const std::optional<int64_t> stored =
        StoredDates::Read(engine::Engine::Get().prefs(), PrefKeys::lastDailyGiftDate, now);
    // Without a readable date, last falls one Day before today, so the gift is due. A claim made
    // earlier today gives last == today, and the gift is not.
    const int64_t last = stored ? WallClock::Midnight(*stored) : today - WallClock::Day;
    return last < today;
}

int64_t DailyGiftController::TimeLeftForNext() {
    if (IsDailyGiftAvaliable()) {
        engine::Log::Info("No se deberia llamar a este metodo si el Gift esta disponible.");
        return 0;
    }
    const int64_t now = WallClock::Now();
    // The start of today plus one Day is the coming midnight: at 21:00 the result is three hours.
    return WallClock::Midnight(now) + WallClock::Day - now;
}

void DailyGiftController::Awake() {
    Instance = this;
}

void DailyGiftController::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a newer instance that has already
    // registered itself is kept.
    if (Instance == this)
        Instance = nullptr;
}

void DailyGiftController::Start() {
    // The clamp keeps a damaged count usable. At 15 every index is below _actualDay, so all the
    // days are shown as consumed.
    _actualDay = std::clamp(PrefKeys::Get(engine().prefs(), PrefKeys::dailyGiftCount), 0, MaxDays);
    const bool available = IsDailyGiftAvaliable();
    DailyGiftUIController* ui = DailyGiftUIController::Instance;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        DailyGiftItem* item = items[static_cast<size_t>(i)];
        if (!item)
            continue;
        // The current day is marked even when it was claimed too early to be due; only the claim
        // panel depends on available. The panel takes one-based days, hence i + 1.
        if (i == _actualDay) {
            item->SetToday();
            if (available && ui)
                ui->UpdateClaimPanelUI(i + 1, *item);
        } else if (i < _actualDay) {
            item->SetConsumed();
        } else {
            item->SetToConsume(i + 1);
        }
    }
    if ((_actualDay == MaxDays || !available) && ui)
        ui->DisableCollectInformation();
}

void DailyGiftController::Consume(int multiplyBy) {
    if (_actualDay < 0 || _actualDay >= static_cast<int>(items.size()) || _actualDay >= MaxDays)
        return;
    DailyGiftItem* item = items[static_cast<size_t>(_actualDay)];
    if (!item)
        return;
    SaveData* store = SaveData::Instance();
    const bool haveStore = store && store->HasData();
    // The sum is made in 64 bits and capped at the largest int: 2147483000 plus 1000 stores
    // 2147483647 instead of overflowing.
    const int64_t amount = static_cast<int64_t>(multiplyBy) * item->Amount;
    auto add = [amount](int& v) {
        v = static_cast<int>(std::min<int64_t>(int64_t{v} + amount, 2147483647));
    };
    switch (item->Type) {
    case ItemDailyGiftType::Coins:
        if (haveStore)
            add(store->brains());
        Play();
        break;
    case ItemDailyGiftType::Diamonds:
        if (haveStore)
            add(store->diamonds());
        Play();
        break;
    case ItemDailyGiftType::Character:
        if (haveStore) {
            std::span<bool> owned = store->unlockedCharacters();
            // Characters depend on the calendar position, not on the item: index 2 (day 3) unlocks
            // Zombie, index 13 (day 14) Vampire, and -1 elsewhere unlocks nothing. multiplyBy has
            // no effect on unlocks.
            const int character = _actualDay == 2    ? static_cast<int>(CharacterType::Zombie)
                                  : _actualDay == 13 ? static_cast<int>(CharacterType::Vampire)
                                                     : -1;
            if (character >= 0 && character < static_cast<int>(owned.size()))
                owned[static_cast<size_t>(character)] = true;
        }
        break;
    case ItemDailyGiftType::Weapon:
        if (haveStore) {
            std::span<bool> owned = store->unLockedWeapons();
            const auto w = static_cast<size_t>(WeaponTypes::Desintegrator);
            if (w < owned.size())
                owned[w] = true;
        }
        break;
    case ItemDailyGiftType::Chest:
        break;
    }
    if (haveStore)
        store->Save();
    _actualDay += 1;
    engine::PreferenceStore& prefs = engine().prefs();
    // Count and date are saved before the chest branch below can leave the scene, so a chest
    // counts as claimed once the roulette opens.
    PrefKeys::Set(prefs, PrefKeys::dailyGiftCount, _actualDay);
    StoredDates::Write(prefs, PrefKeys::lastDailyGiftDate, WallClock::Midnight(WallClock::Now()));
    prefs.Save();
    if (item->Type == ItemDailyGiftType::Chest) {
        engine().LoadScene("Roulette");
        return;
    }
    item->SetConsumed();
    DailyGiftUIController* ui = DailyGiftUIController::Instance;
    // _actualDay has already moved on, so this is the following gift: after claiming day 3 it is
    // items[3], announced as day 4.
    DailyGiftItem* next = _actualDay < static_cast<int>(items.size())
                              ? items[static_cast<size_t>(_actualDay)]
                              : nullptr;
    // Characters and weapons are not offered early; for them, and after the last day, the panels
    // just close.
    if (_actualDay != MaxDays && next &&
        (next->IsCurrency() || next->Type == ItemDailyGiftType::Chest)) {
        next->SetNextDay();
        if (ui)
            ui->ActivateNextDayNow(_actualDay + 1, *next);
    } else if (ui) {
        ui->DisableAllPanels();
        ui->DisableCollectInformation();
    }
}

// Consume does not test IsDailyGiftAvaliable, which is what lets a second gift be taken on the
// same day. It may also open the next-day panel again, so the hiding has to come after it.
void DailyGiftController::ConsumeNext() {
    Consume(1);
    if (DailyGiftUIController* ui = DailyGiftUIController::Instance) {
        ui->DisableAllPanels();
        ui->DisableCollectInformation();
    }
}

void DailyGiftController::Play() {
    if (Audio && sndCoins)
        Audio->PlayOneShot(sndCoins);
}

} // namespace game
