/*
 * Creates inactive projectiles for each usable kind and lends them out. Obtain takes from the
 * front of a list and raises its spawned count; Free resets the projectile, appends it and lowers
 * the count, so the one that has rested longest goes out next. Obtain leaves the object inactive,
 * and the projectile's own launch activates it.
 */
#include "game/weapons/ProjectilePool.h"

#include "engine/Log.h"
#include "game/run/GameController.h"
#include "game/weapons/Projectile.h"

namespace game {

void ProjectilePool::Start() {
    Fill();
}

void ProjectilePool::Fill() {
    // Obtain also calls this, so a request that comes before Start still finds filled lists. The
    // flag stops a second run, which would clear the lists and lose the projectiles in them.
    if (filled_)
        return;
    filled_ = true;
    engine::Transform* parent = PoolTransform ? PoolTransform : transform();
    for (size_t i = 0; i < pools.size(); ++i) {
        pools[i].clear();
        spawned[i] = 0;
        if (i == 0 || projectiles[i].empty())
            continue;
        if (!engine().HasTemplate(projectiles[i])) {
            engine::Log::Error("ProjectilePool: no projectile template \"%s\"",
                               projectiles[i].c_str());
            continue;
        }
        pools[i].reserve(static_cast<size_t>(MaxProjectilePerType));
        for (int k = 0; k < MaxProjectilePerType; ++k) {
            engine::GameObject* go = engine().Instantiate(projectiles[i], InvalidPosition, parent);
            go->SetActive(false);
            auto* p = go->GetComponent<Projectile>();
            if (!p) {
                engine::Log::Error("ProjectilePool: template \"%s\" has no Projectile",
                                   projectiles[i].c_str());
                engine().Destroy(go);
                break;
            }
            // These two fields are the way back: selfDestruct uses SpawnSource to reach this pool,
            // and Free uses projIndex to pick the list.
            p->SpawnSource = this;
            p->projIndex = static_cast<int>(i);
            pools[i].push_back(p);
        }
    }
}

int ProjectilePool::IndexFor(ProjectileType type) const {
    if (type != ProjectileType::Special)
        return static_cast<int>(type);
    GameController* gc = GameController::Get();
    // Missing save data or a skin outside the characters falls back to 0, so the result stays
    // within the special slots: skin 2 gives index 8, an unknown one gives 6.
    int skin = gc && gc->saveData ? gc->saveData->skin() : 0;
    if (skin < 0 || skin >= CharacterCount)
        skin = 0;
    return 6 + skin;
}

engine::GameObject* ProjectilePool::Obtain(ProjectileType type) {
    if (type == ProjectileType::None)
        return nullptr;
    Fill();
    const int index = IndexFor(type);
    if (index <= 0 || index >= ProjectilePoolCount)
        return nullptr;
    auto& list = pools[static_cast<size_t>(index)];
    if (list.empty() || spawned[static_cast<size_t>(index)] >= MaxProjectilePerType)
        return nullptr;
    Projectile* p = list.front();
    list.erase(list.begin());
    ++spawned[static_cast<size_t>(index)];
    return p->gameObject();
}

void ProjectilePool::Free(Projectile* projectile) {
    if (!projectile)
        return;
    projectile->Reset();
    const int i = projectile->projIndex;
    if (i <= 0 || i >= ProjectilePoolCount)
        return;
    auto& list = pools[static_cast<size_t>(i)];
    for (Projectile* p : list)
        if (p == projectile)
            return; // already back (a second return is not counted twice)
    list.push_back(projectile);
    --spawned[static_cast<size_t>(i)];
}

} // namespace game
