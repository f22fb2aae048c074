#pragma once
// The scene's weapons: creates the twelve weapon objects from their templates when the run (or
// a menu) starts, brings each to the player's saved upgrade level, marks the unlocked ones and
// hands them out by type; the same object every time, shared by the player and the weapon
// cases. Also keeps a small pool of explosions. One per scene; Get() returns it.
#include "engine/Engine.h"
#include "game/actions/IPool.h"
#include "game/shared/IWeapon.h"
#include "game/weapons/Weapon.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class IProgressStore;
class WeaponDock;
class WeaponStats;

class WeaponController : public engine::Component,
                         public IWeaponController,
                         public GameScripts::Utilities::IPool {
public:
    static inline WeaponController* instance = nullptr;
    static WeaponController* Get() { return instance; }

    // --- designer references ---
    // The twelve weapon templates by WeaponTypes value; Initialize replaces nothing here and
    // keeps the instances in WeaponsList.
    std::array<std::string, WeaponCount> WeaponTemplates;
    std::array<engine::GameObject*, WeaponCount> WeaponsList{};
    // The death ray's beam and a second beam object; the tracer manager's object.
    engine::GameObject* LaserOfDeathRay = nullptr;
    engine::GameObject* RayContained = nullptr;
    engine::GameObject* TrailManager = nullptr;
    WeaponDock* weaponDock = nullptr;
    engine::GameObject* ExplosionPoolParent = nullptr;
    std::string explosionTemplate;
    std::vector<engine::GameObject*> explosionPool;
    int ExplosionPoolSize = 5;
    // The weapons in shop order (levelToUnlock in the "Shop" scene, template order elsewhere).
    std::array<engine::GameObject*, WeaponCount> weaponsByLevel{};
    bool initialized = false;
    // The progress record; the run controller's when not set.
    IProgressStore* saveData = nullptr;

    WeaponController();

    // Creates and levels the weapons (once; later calls only refresh levels and unlocks).
    void Initialize() override;
    // Marks every weapon the player's level has reached as unlocked in the save data.
    void UpdateWeapons() override;
    Weapon* GetWeapon(int index) override;
    Weapon* GetWeapon(WeaponTypes type) { return GetWeapon(static_cast<int>(type)); }
    engine::GameObject* GetWeaponObject(WeaponTypes type);
    // The index-th weapon in shop order; initialises first if needed.
    engine::GameObject* GetWeaponByLevel(int index);
    // An explosion from the pool (filled when empty), activated; nullptr when none is left.
    engine::GameObject* GetExplosion();
    // Puts a pooled explosion back at the end of the pool.
    void free(GameScripts::Utilities::IPooleable* value) override;
    // Every entry of PlayerData.levelWeapons back to 0.
    void restartWeapons();

    void Awake() override;
    void OnDestroy() override;

private:
    IProgressStore* store();
    int PlayerLevel();
    void FillExplosionPool();
};

} // namespace game
