/*
 * Builds pickup cases up front, hands them out on timers or on request, and takes them back for
 * reuse. Start makes inactive cases, guided by what the save has unlocked, and schedules the
 * clocks; Update then advances the clocks, whose callbacks move a weapon or health case from its
 * free list into currentDrops. Brains and diamonds leave their lists on request, without entering
 * currentDrops. A case comes back through freePickup, which resets it and appends it to a list.
 * Apply has to run before Start, since Start reads the pool sizes.
 */
#include "game/pickups/PoolOfPickups.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actions/Actions.h"
#include "game/pickups/BrainCase.h"
#include "game/pickups/CharacterCase.h"
#include "game/pickups/DiamondCase.h"
#include "game/pickups/HealthCase.h"
#include "game/pickups/PickupsData.h"
#include "game/pickups/WeaponCase.h"
#include "game/run/GameController.h"
#include "game/shared/IWeapon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

using GameScripts::Utilities::Actions;
using GameScripts::Utilities::Clock;

namespace {
// Indexed by the CharacterType value, so the order matters. A character added without a name would
// leave a null pointer here, and Start builds a std::string from the entry.
constexpr std::array<const char*, CharacterCount> CharacterNames = {
    "Normal", "Zombie", "Mummy", "Vampire", "Werewolve", "Skeleton", "Frankenstein"};
} // namespace

// The callbacks capture this, so the pool must stay at one address while its clocks run. The 10,
// 15 and 10 are starting values that Apply overwrites. The character clock has an empty callback,
// so it counts without dropping anything.
PoolOfPickups::PoolOfPickups()
    : weaponSpawnClock(10, Clock::Callback([this] { SpawnWeapon(); })),
      healthSpawnClock(15, Clock::Callback([this] { SpawnHealth(); })),
      characterSpawnClock(10, Clock::Callback()) {
    instance = this;
}

// Called after Start, this would still change the intervals, the drop height and the size of later
// brain refills, but not the number of cases already made.
void PoolOfPickups::Apply(const PickupsSettings& s) {
    SpawnHealthPickups = s.SpawnHealthPickups;
    SpawnWeaponPickups = s.SpawnWeaponPickups;
    SpawnCharacterPickups = s.SpawnCharacterPickups;
    sizeOfBrainPool = s.sizeOfBrainPool;
    sizeOfDiamondPool = s.sizeOfDiamondPool;
    healthCaseCount = s.healthCaseCount;
    timeToStartSpawnWeapons = s.timeToStartSpawnWeapons;
    timeToStartSpawnHealth = s.timeToStartSpawnHealth;
    timeToStartSpawnCharacters = s.timeToStartSpawnCharacters;
    timeBetweenWeaponCreates = s.timeBetweenWeaponCreates;
    timeBetweenHealthCrates = s.timeBetweenHealthCrates;
    timeBetweenCharacters = s.timeBetweenCharacters;
    timeBetweenRandomVlaue = s.timeBetweenRandomVlaue;
    dropHeight = s.dropHeight;
    maxSpotAttempts = s.maxSpotAttempts;
    // The first interval of each clock is the designer's too.
    weaponSpawnClock.SetTargetTime(timeBetweenWeaponCreates);
    healthSpawnClock.SetTargetTime(timeBetweenHealthCrates);
    characterSpawnClock.SetTargetTime(timeBetweenCharacters);
}

void PoolOfPickups::Awake() {
    instance = this;
}

// The handlers are removed only if Start added them and the controller still exists. The static
// pointer is cleared only while it names this pool, so a newer pool that has already taken it over
// keeps it.
void PoolOfPickups::OnDestroy() {
    GameController* gc = GameController::instance;
    if (subscribed_ && gc) {
        gc->OnSpecialCharacterAbilityActivated.Remove(specialId_);
        gc->OnGameEnd.Remove(endId_);
    }
    subscribed_ = false;
    if (instance == this)
        instance = nullptr;
}

// Falls back to Normal when there is no controller or no save data, so callers need no check of
// their own.
int PoolOfPickups::SelectedCharacter() const {
    GameController* gc = GameController::Get();
    return gc && gc->saveData ? gc->saveData->skin() : static_cast<int>(CharacterType::Normal);
}

// Returns null, after logging, when the template is not registered; callers skip that case and go
// on, so a list may end up shorter than its configured size. A new case stays inactive until one
// of the spawn methods shows it.
engine::GameObject* PoolOfPickups::Make(const std::string& templ) {
    if (!engine().HasTemplate(templ)) {
        engine::Log::Error("PoolOfPickups: no template \"%s\"", templ.c_str());
        return nullptr;
    }
    engine::GameObject* o = engine().Instantiate(templ, startPos, transform());
    o->transform()->SetRotation(0);
    o->SetActive(false);
    return o;
}

void PoolOfPickups::Start() {
    GameController* gc = GameController::Get();
    if (gc) {
        specialId_ = gc->OnSpecialCharacterAbilityActivated
                         .Add<&PoolOfPickups::OnSpecialCharacterAbilityActivated>(this);
        endId_ = gc->OnGameEnd.Add<&PoolOfPickups::onGameEnd>(this);
        subscribed_ = true;
    }
    // A missing limit object leaves the default end in place, -8 on the left and 8 on the right.
    if (LeftLimit)
        LeftLimitX = LeftLimit->position().x;
    if (RightLimit)
        RightLimitX = RightLimit->position().x;
    // Has to be set before the first Make call, which places the new case there.
    startPos = {-5, -5, 0};
    currentDrops.reserve(16);

    poolHelathCase.reserve(static_cast<size_t>(healthCaseCount));
    for (int i = 0; i < healthCaseCount; ++i)
        if (engine::GameObject* o = Make(HealthCaseTemplate))
            poolHelathCase.push_back(o);

    WeaponTypesSize = WeaponCount;
    IProgressStore* store = gc ? gc->saveData : nullptr;
    std::span<bool> unlocked = store ? store->unLockedWeapons() : std::span<bool>{};
    IWeaponController* weapons = gc ? gc->weaponController : nullptr;
    poolWeaponsCase.reserve(WeaponCount);
    for (int i = 0; i < WeaponTypesSize; ++i) {
        // A store that keeps no unlocks stands for a new record: the pistol only.
        const bool owned = unlocked.empty() ? i == static_cast<int>(WeaponTypes::Pistol)
                                            : (static_cast<size_t>(i) < unlocked.size() &&
                                               unlocked[static_cast<size_t>(i)]);
        // SpecialWeapon and Water get no case even when unlocked, so the clock cannot drop them.
        if (!owned || i == static_cast<int>(WeaponTypes::SpecialWeapon) ||
            i == static_cast<int>(WeaponTypes::Water))
            continue;
        engine::GameObject* o = Make(WeaponCaseTemplate);
        if (!o)
            continue;
        auto* wc = o->GetComponent<WeaponCase>();
        // An unlocked Spray yields a case that holds the pistol. With Pistol and Spray both
        // unlocked, the list therefore has two pistol cases and a random pick lands on a pistol
        // more often.
        const int held =
            i == static_cast<int>(WeaponTypes::Spray) ? static_cast<int>(WeaponTypes::Pistol) : i;
        if (wc) {
            wc->weaponType = held;
            wc->weaponInside = weapons ? weapons->GetWeapon(held) : nullptr;
        }
        poolWeaponsCase.push_back(o);
    }

    // Twice the pool size leaves room for one refill without reallocating: with 100 brains out and
    // 100 more made, all 200 fit when they return.
    poolBrainCase.reserve(static_cast<size_t>(sizeOfBrainPool) * 2);
    FillPoolBrains();
    poolDiamondCase.reserve(static_cast<size_t>(sizeOfDiamondPool));
    for (int i = 0; i < sizeOfDiamondPool; ++i)
        if (engine::GameObject* o = Make(DiamondCaseTemplate))
            poolDiamondCase.push_back(o);

    std::span<bool> chars = store ? store->unlockedCharacters() : std::span<bool>{};
    poolCharactersCase.reserve(CharacterCount);
    for (int c = 0; c < CharacterCount; ++c) {
        // Character 0 counts as owned whatever the save says. For the others, an index beyond the
        // end of the span counts as locked, which also covers a missing save.
        const bool owned =
            c == 0 || (static_cast<size_t>(c) < chars.size() && chars[static_cast<size_t>(c)]);
        if (!owned)
            continue;
        engine::GameObject* o = Make(CharacterCaseTemplate);
        if (!o)
            continue;
        if (auto* cc = o->GetComponent<CharacterCase>())
            cc->insideCharacter = c;
        o->SetName(std::string(CharacterNames[static_cast<size_t>(c)]) + "Case");
        poolCharactersCase.push_back(o);
    }

    // The delays only start the clocks; the drops themselves are left to the callbacks given in
    // the constructor.
    Actions::AddAction(Actions::Sequence({Actions::Delay(timeToStartSpawnWeapons),
                                          Actions::Run([this] { weaponSpawnClock.Start(); })}));
    Actions::AddAction(Actions::Sequence({Actions::Delay(timeToStartSpawnHealth),
                                          Actions::Run([this] { healthSpawnClock.Start(); })}));
    Actions::AddAction(Actions::Sequence({Actions::Delay(timeToStartSpawnCharacters),
                                          Actions::Run([this] { characterSpawnClock.Start(); })}));
}

void PoolOfPickups::FillPoolBrains() {
    for (int i = 0; i < sizeOfBrainPool; ++i)
        if (engine::GameObject* o = Make(BrainCaseTemplate))
            poolBrainCase.push_back(o);
}

void PoolOfPickups::Update() {
    const engine::Time& t = engine().time();
    // A 0.02 second frame at timeScale 0.5 advances the clocks by 0.01, and a timeScale of 0 holds
    // them still.
    const float dt = t.deltaTime * t.timeScale;
    weaponSpawnClock.Update(dt);
    healthSpawnClock.Update(dt);
    characterSpawnClock.Update(dt);
}

// ------------------------------------------------------------------ drops

engine::Vector3 PoolOfPickups::VecRandom(engine::GameObject* pickup) {
    // The width as the case's box is built (bounds read zero while a case is inactive, which
    // would let drops land on top of each other).
    float w = 0;
    // Without a Pickup or a box the width stays 0. The overlap test below can then never be true,
    // so the first spot tried is taken.
    if (auto* p = pickup ? pickup->GetComponent<Pickup>() : nullptr)
        if (engine::BoxCollider2D* b = p->box())
            w = b->size().x * std::fabs(pickup->transform()->lossyScale().x);
    engine::Random& rnd = engine().random();
    float x = 0;
    for (int attempt = 0; attempt < std::max(1, maxSpotAttempts); ++attempt) {
        // The margin keeps the case inside the street: with limits -8 and 8 and a width of 1, x is
        // drawn between -7 and 7.
        x = rnd.Range(LeftLimitX + w, RightLimitX - w);
        bool clear = true;
        for (engine::GameObject* d : currentDrops) {
            const float px = d->transform()->position().x;
            // Only the new case's width is used. With w = 1 and a drop at 2, any x strictly
            // between 1.5 and 2.5 is refused. Height is ignored, so a case still falling blocks
            // its column too.
            if (px - w / 2 < x && x < px + w / 2) {
                clear = false;
                break;
            }
        }
        if (clear)
            break;
    }
    return {x, dropHeight, 0};
}

void PoolOfPickups::SpawnWeapon() {
    if (SpawnWeaponPickups && !poolWeaponsCase.empty()) {
        // The result indexes the list directly, so this relies on the integer Range leaving out
        // its upper bound.
        const int i = engine().random().Range(0, static_cast<int>(poolWeaponsCase.size()));
        engine::GameObject* o = poolWeaponsCase[static_cast<size_t>(i)];
        auto* wc = o->GetComponent<WeaponCase>();
        if (wc && wc->weaponType == static_cast<int>(WeaponTypes::SpecialWeapon) &&
            SelectedCharacter() == static_cast<int>(CharacterType::Normal)) {
            GameController* gc = GameController::Get();
            wc->weaponType = static_cast<int>(WeaponTypes::Shotgun);
            wc->weaponInside =
                gc && gc->weaponController ? gc->weaponController->GetWeapon(0) : nullptr;
        }
        // The case leaves the free list first, and joins currentDrops only after VecRandom has
        // run, so it is never compared with its own old position. Position and drawing are set
        // before it is activated.
        poolWeaponsCase.erase(poolWeaponsCase.begin() + i);
        o->transform()->SetPosition(VecRandom(o));
        if (wc)
            wc->ShowWeaponSprite();
        o->SetActive(true);
        currentDrops.push_back(o);
    }
    // The next interval is drawn even when nothing was dropped, so an empty list only skips a
    // turn. With 10 and 5 it lies between 10 and 15 seconds.
    weaponSpawnClock.SetTargetTime(timeBetweenWeaponCreates +
                                   engine().random().Range(0.0f, timeBetweenRandomVlaue));
}

// Cases are taken from the front and returned to the back, so they rotate. With two health cases
// both out, a third turn finds the list empty and only sets the next interval.
void PoolOfPickups::SpawnHealth() {
    if (SpawnHealthPickups && !poolHelathCase.empty()) {
        engine::GameObject* o = poolHelathCase.front();
        poolHelathCase.erase(poolHelathCase.begin());
        o->SetActive(true);
        o->transform()->SetPosition(VecRandom(o));
        currentDrops.push_back(o);
    }
    healthSpawnClock.SetTargetTime(timeBetweenHealthCrates +
                                   engine().random().Range(0.0f, timeBetweenRandomVlaue));
}

namespace {
// Prepares a case fully before activating it, so it wakes at the right place and size. Alpha goes
// back to 1 in case an earlier showing left the sprite faded.
void Show(engine::GameObject* o, engine::Vector3 pos, float size) {
    if (auto* p = o->GetComponent<Pickup>(); p && p->sprite)
        p->sprite->color = p->sprite->color.WithAlpha(1);
    o->transform()->SetPosition(pos);
    o->transform()->SetLocalScale({size, size, size});
    o->SetActive(true);
}
} // namespace

// The second empty check covers a refill that made nothing, as with a missing template or a size
// of 0. The drop is then left out and brainsDropped is not raised.
void PoolOfPickups::SpawnBrain(engine::Vector3 pos, float size, int amount) {
    if (poolBrainCase.empty())
        FillPoolBrains();
    if (poolBrainCase.empty())
        return;
    engine::GameObject* o = poolBrainCase.front();
    poolBrainCase.erase(poolBrainCase.begin());
    if (auto* b = o->GetComponent<BrainCase>())
        b->Brain = amount;
    ++brainsDropped;
    Show(o, pos, size);
}

// Unlike brains, diamonds are not refilled: with a pool of one, a second drop while the first is
// still out shows nothing.
void PoolOfPickups::SpawnDiamond(engine::Vector3 pos, float size, int amount) {
    if (poolDiamondCase.empty())
        return;
    engine::GameObject* o = poolDiamondCase.front();
    poolDiamondCase.erase(poolDiamondCase.begin());
    if (auto* d = o->GetComponent<DiamondCase>())
        d->diamond = amount;
    Show(o, pos, size);
}

// ------------------------------------------------------------------ returns

std::vector<engine::GameObject*>& PoolOfPickups::PoolOf(PickupTypes type) {
    // Returns a reference to the member list, so changes made by freePickup reach the pool itself.
    // A value that matches no case ends up at the diamond list, like Diamond.
    switch (type) {
    case PickupTypes::Health:
        return poolHelathCase;
    case PickupTypes::Character:
        return poolCharactersCase;
    case PickupTypes::Weapon:
        return poolWeaponsCase;
    case PickupTypes::Brain:
        return poolBrainCase;
    case PickupTypes::Diamond:
        break;
    }
    return poolDiamondCase;
}

void PoolOfPickups::Free(engine::GameObject* pickup, PickupTypes type) {
    freePickup(pickup, PoolOf(type));
}

// The list must be the one for this case's kind, since nothing here compares them; Free picks it
// from the type.
void PoolOfPickups::freePickup(engine::GameObject* pickup, std::vector<engine::GameObject*>& pool) {
    if (!pickup)
        return;
    // Done before the duplicate check, so the spot is released even if the case is already in its
    // free list. Brains and diamonds are simply not found here.
    auto drop = std::find(currentDrops.begin(), currentDrops.end(), pickup);
    if (drop != currentDrops.end())
        currentDrops.erase(drop);
    if (std::find(pool.begin(), pool.end(), pickup) != pool.end())
        return; // already back: a list never holds a case twice
    auto* p = pickup->GetComponent<Pickup>();
    // Reset runs while the case is still active and before its colour, position and speed are
    // restored below, so those values have the last word.
    if (p)
        p->Reset();
    pickup->SetActive(false);
    if (p && p->sprite)
        p->sprite->color = p->sprite->color.WithAlpha(1);
    pickup->transform()->SetPosition(originPosition);
    // Clears the leftover speed, so the next showing does not begin with the motion of the last
    // one.
    if (p && p->body())
        p->body()->SetVelocity({0, 0});
    pool.push_back(pickup);
}

// ------------------------------------------------------------------ clocks and events

void PoolOfPickups::Pause() {
    weaponSpawnClock.Pause();
    healthSpawnClock.Pause();
    characterSpawnClock.Pause();
}

void PoolOfPickups::Resume() {
    weaponSpawnClock.Start();
    healthSpawnClock.Start();
    characterSpawnClock.Start();
}

// Both the flags and the clocks are needed: Resume restarts all three clocks, and the flag still
// holds back SpawnWeapon if that happens during the attack. Health drops go on.
void PoolOfPickups::OnSpecialCharacterAbilityActivated(Sender, const EventArgs&) {
    SpawnWeaponPickups = false;
    SpawnCharacterPickups = false;
    weaponSpawnClock.Pause();
    characterSpawnClock.Pause();
}

void PoolOfPickups::OnSpecialCharacterAbilityFinished() {
    SpawnWeaponPickups = true;
    SpawnCharacterPickups = true;
    weaponSpawnClock.Start();
    characterSpawnClock.Start();
}

// Deactivates the pool's own object after stopping its clocks.
void PoolOfPickups::onGameEnd(Sender, const EventArgs&) {
    Pause();
    gameObject()->SetActive(false);
}

// ------------------------------------------------------------------ uncalled helpers

bool PoolOfPickups::isAvailable(engine::GameObject* weaponCase) {
    if (!weaponCase)
        return false;
    weaponCase->SetActive(true);
    bool ok = false;
    if (auto* wc = weaponCase->GetComponent<WeaponCase>()) {
        GameController* gc = GameController::Get();
        std::span<bool> unlocked =
            gc && gc->saveData ? gc->saveData->unLockedWeapons() : std::span<bool>{};
        // The weapon object's own type wins over weaponType, which serves only when no object is
        // held.
        const int t =
            wc->weaponInside ? static_cast<int>(wc->weaponInside->StatsType()) : wc->weaponType;
        ok = t >= 0 && static_cast<size_t>(t) < unlocked.size() && unlocked[static_cast<size_t>(t)];
    }
    // The case ends inactive whatever its state was before, so one that is out on the street would
    // disappear.
    weaponCase->SetActive(false);
    return ok;
}

bool PoolOfPickups::isUnlocked(engine::GameObject* characterCase) {
    if (!characterCase)
        return false;
    characterCase->SetActive(true);
    bool ok = false;
    if (auto* cc = characterCase->GetComponent<CharacterCase>()) {
        GameController* gc = GameController::Get();
        std::span<bool> chars =
            gc && gc->saveData ? gc->saveData->unlockedCharacters() : std::span<bool>{};
        const int c = cc->insideCharacter;
        // Character 0 passes even without a save; a negative or too large value counts as locked.
        ok = c == 0 ||
             (c > 0 && static_cast<size_t>(c) < chars.size() && chars[static_cast<size_t>(c)]);
    }
    characterCase->SetActive(false);
    return ok;
}

// Gives the index of the first case whose character is not the selected one: with 0 selected and
// cases for 0, 2 and 3, the result is 1. It also gives 0 for an empty list or when nothing
// matches, so the caller must check the size before indexing.
int PoolOfPickups::GetOne(const std::vector<engine::GameObject*>& list) const {
    if (list.size() <= 1)
        return 0;
    const int selected = SelectedCharacter();
    for (size_t i = 0; i < list.size(); ++i)
        if (auto* cc = list[i]->GetComponent<CharacterCase>();
            cc && cc->insideCharacter != selected)
            return static_cast<int>(i);
    return 0;
}

int PoolOfPickups::RandomIndex() {
    return engine().random().Range(0, static_cast<int>(poolCharactersCase.size()));
}

// Swap partners are drawn from the size of poolCharactersCase, not of this list. With 5 character
// cases and a list of 3, a draw of 3 or 4 is skipped and that step changes nothing.
void PoolOfPickups::ReOrder(std::vector<engine::GameObject*>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        const int j = RandomIndex();
        if (j >= 0 && static_cast<size_t>(j) < list.size())
            std::swap(list[i], list[static_cast<size_t>(j)]);
    }
}

} // namespace game
