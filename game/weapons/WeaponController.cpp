/*
 * Builds the weapon objects from their templates, brings their stats to the saved level and then
 * hands out those same instances by type or by position in the sorted list. Initialize does the
 * building once and has to come before GetWeapon, which just reads the list; GetWeaponByLevel
 * starts it by itself. Explosions wait in a queue: GetExplosion takes the front one and free
 * appends it at the back. Saved levels and experience come through store, from the record set here
 * or else from the run controller's.
 */
#include "game/weapons/WeaponController.h"

#include "engine/Log.h"
#include "game/actions/Pooleable.h"
#include "game/run/GameController.h"
#include "game/shared/IProgressStore.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponDock.h"
#include "game/weapons/WeaponStats.h"

#include <algorithm>

namespace game {

WeaponController::WeaponController() {
    instance = this;
}

void WeaponController::Awake() {
    instance = this;
}

// The instance is cleared only while it is still this object, since another controller may have
// registered itself in the meantime.
void WeaponController::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

IProgressStore* WeaponController::store() {
    if (saveData)
        return saveData;
    GameController* gc = GameController::Get();
    return gc ? gc->saveData : nullptr;
}

// Without a progress record the player counts as level 1.
int WeaponController::PlayerLevel() {
    IProgressStore* s = store();
    return s ? GameController::GetActualLevel(s->experience()) : 1;
}

void WeaponController::Initialize() {
    if (initialized)
        return;
    const std::string& scene = engine().activeScene();
    IProgressStore* s = store();
    const std::span<int> levels = s ? s->levelWeapons() : std::span<int>{};
    const engine::Vector3 at = transform()->position();
    for (size_t i = 0; i < WeaponTemplates.size(); ++i) {
        // A missing template leaves null in both lists and the loop goes on, so code that reads
        // the lists has to test for null.
        if (WeaponTemplates[i].empty() || !engine().HasTemplate(WeaponTemplates[i])) {
            engine::Log::Error("WeaponController: no weapon template \"%s\" (weapon %d)",
                               WeaponTemplates[i].c_str(), static_cast<int>(i));
            continue;
        }
        engine::GameObject* go = engine().Instantiate(WeaponTemplates[i], at, transform());
        WeaponsList[i] = go;
        auto* stats = go->GetComponent<WeaponStats>();
        if (stats) {
            // The saved level is looked up by the stats' own type, not by the slot i. A type
            // beyond the saved list gets level 0 in the game scene and 1 in the shop; other scenes
            // always use 0, the base values.
            const auto t = static_cast<size_t>(stats->type);
            int level = 0;
            if (scene == SceneName(SceneNames::GameScene))
                level = t < levels.size() ? levels[t] : 0;
            else if (scene == SceneName(SceneNames::Shop))
                level = t < levels.size() ? levels[t] : 1;
            stats->lvlUP(level);
        }
        go->SetActive(false);
        // Both lists hold the same object. The shop sort reorders weaponsByLevel alone, so
        // WeaponsList stays indexed by template slot.
        weaponsByLevel[i] = go;
    }
    const int playerLevel = PlayerLevel();
    for (engine::GameObject* go : WeaponsList)
        if (go)
            if (auto* stats = go->GetComponent<WeaponStats>())
                if (stats->levelToUnlock <= playerLevel)
                    stats->unlocked = true;
    if (!explosionTemplate.empty() && ExplosionPoolParent)
        FillExplosionPool();
    // The stable sort keeps template order among equal levels: unlock levels 3, 1, none, 1 become
    // 1, 1, 3, none.
    if (scene == SceneName(SceneNames::Shop))
        std::stable_sort(weaponsByLevel.begin(), weaponsByLevel.end(),
                         [](engine::GameObject* a, engine::GameObject* b) {
                             auto* sa = a ? a->GetComponent<WeaponStats>() : nullptr;
                             auto* sb = b ? b->GetComponent<WeaponStats>() : nullptr;
                             // Entries without stats sink to the end, and two of them compare as
                             // equal, which the sort needs for a consistent order.
                             if (!sa || !sb)
                                 return sa != nullptr && sb == nullptr;
                             return sa->levelToUnlock < sb->levelToUnlock;
                         });
    initialized = true;
}

void WeaponController::UpdateWeapons() {
    IProgressStore* s = store();
    if (!s)
        return;
    const std::span<bool> unlocked = s->unLockedWeapons();
    const int level = PlayerLevel();
    // The loop stops at the shorter of the two lists. Flags are set and never cleared, so an
    // unlock gained in another way survives.
    for (size_t i = 0; i < WeaponsList.size() && i < unlocked.size(); ++i)
        if (WeaponsList[i])
            if (auto* stats = WeaponsList[i]->GetComponent<WeaponStats>())
                if (stats->levelToUnlock <= level)
                    unlocked[i] = true;
}

Weapon* WeaponController::GetWeapon(int index) {
    if (index < 0 || index >= WeaponCount)
        return nullptr;
    engine::GameObject* go = WeaponsList[static_cast<size_t>(index)];
    auto* weapon = go ? go->GetComponent<Weapon>() : nullptr;
    // A weapon with no stats of its own borrows those of the dock entry with the same index; the
    // pointer is stored on the weapon for later calls.
    if (weapon && !weapon->WeaponStats() && weaponDock &&
        static_cast<size_t>(index) < weaponDock->WeaponZ.size())
        if (engine::GameObject* dock = weaponDock->WeaponZ[static_cast<size_t>(index)])
            weapon->weaponStats = dock->GetComponent<WeaponStats>();
    return weapon;
}

engine::GameObject* WeaponController::GetWeaponObject(WeaponTypes type) {
    Weapon* w = GetWeapon(type);
    return w ? w->gameObject() : nullptr;
}

engine::GameObject* WeaponController::GetWeaponByLevel(int index) {
    if (!initialized)
        Initialize();
    if (index < 0 || index >= WeaponCount)
        return nullptr;
    return weaponsByLevel[static_cast<size_t>(index)];
}

void WeaponController::FillExplosionPool() {
    if (explosionTemplate.empty() || !engine().HasTemplate(explosionTemplate))
        return;
    for (int i = 0; i < ExplosionPoolSize; ++i) {
        engine::GameObject* go = engine().Instantiate(explosionTemplate, {}, transform());
        auto* marker = go->GetComponent<GameScripts::Utilities::Pooleable>();
        // The marker carries the way back to this pool, so one is added when the template lacks
        // it.
        if (!marker)
            marker = go->AddComponent<GameScripts::Utilities::Pooleable>();
        marker->Source = this;
        go->SetActive(false);
        explosionPool.push_back(go);
    }
}

engine::GameObject* WeaponController::GetExplosion() {
    // An empty queue is refilled with ExplosionPoolSize new objects, without counting those still
    // in use: at size 5, a sixth explosion while five are out creates five more.
    if (explosionPool.empty())
        FillExplosionPool();
    if (explosionPool.empty())
        return nullptr;
    engine::GameObject* go = explosionPool.front();
    explosionPool.erase(explosionPool.begin());
    go->SetActive(true);
    return go;
}

void WeaponController::free(GameScripts::Utilities::IPooleable* value) {
    if (!value || !value->Object())
        return;
    engine::GameObject* go = value->Object();
    // An object already queued is not added again; otherwise two callers could be given the same
    // explosion.
    if (std::find(explosionPool.begin(), explosionPool.end(), go) == explosionPool.end())
        explosionPool.push_back(go);
}

// Writes straight into the record's level list. Weapons already created keep their current stats.
void WeaponController::restartWeapons() {
    if (IProgressStore* s = store())
        for (int& l : s->levelWeapons())
            l = 0;
}

} // namespace game
