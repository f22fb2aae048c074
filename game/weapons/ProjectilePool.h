#pragma once
// The projectiles of every kind, created when the pool starts and recycled: index 0 (None)
// stays empty, 1..5 are the ProjectileType kinds, 6 + CharacterType the characters' special
// shots. Each kind is capped at MaxProjectilePerType out at once. Lives on the run
// controller's object.
#include "engine/Engine.h"
#include "game/shared/IRunParts.h"
#include "game/weapons/ArmsData.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class Projectile;

class ProjectilePool : public engine::Component, public IProjectilePool {
public:
    static constexpr engine::Vector3 InvalidPosition{-1, -1, -1};

    // Template name per pool index ("" for none).
    std::array<std::string, ProjectilePoolCount> projectiles;
    engine::Transform* PoolTransform = nullptr;
    int MaxProjectilePerType = 16;
    // Free projectiles per index.
    std::array<std::vector<Projectile*>, ProjectilePoolCount> pools;
    // Per index, how many are out.
    std::array<int, ProjectilePoolCount> spawned{};

    // Fills the lists (when the pool starts).
    void Start() override;
    // A free projectile of that kind (Special: the selected character's), or nullptr.
    engine::GameObject* Obtain(ProjectileType type);
    // Resets the projectile and gives it back to its list.
    void Free(Projectile* projectile);
    // The pool index Obtain would use for a kind.
    int IndexFor(ProjectileType type) const;

private:
    void Fill();
    bool filled_ = false;
};

} // namespace game
