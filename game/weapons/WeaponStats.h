#pragma once
// The numbers of one weapon and its upgrade level. Damage, range, rate of fire and ammunition
// move linearly from their base to their best value over the levels 0..maxlevel.
#include "engine/Object.h"
#include "game/shared/Enums.h"

namespace game {

struct WeaponDesign;

class WeaponStats : public engine::Component {
public:
    WeaponTypes type = WeaponTypes::Pistol;
    // The player's level has reached levelToUnlock (set when the weapons are created).
    bool unlocked = false;
    bool automatic = false;
    // Each hit-scan shot ejects a shell casing.
    bool spawnsCasings = true;
    // Player level from which the weapon is unlocked; the shop's sort key.
    int levelToUnlock = 1;
    int brainCost = 1;
    int level = 0;
    int maxlevel = 5;
    // Most zombies one hit-scan shot can damage.
    int maxPenetration = 1;
    float damage = 10, damageBase = 10, damageMax = 100;
    // Hit-scan length in world units.
    float range = 10, rangeBase = 10, rangeMax = 40;
    // Seconds between shots; the best value is the smallest.
    float rateOfFire = 0.5f, rateOfFireBase = 0.5f, rateOfFireMax = 0.1f;
    // Shots per weapon.
    float ammo = 5, ammoBase = 5, ammoMax = 30;
    int DiamondsToUnlock = 0;

    WeaponTypes Type() const { return type; }

    // Sets the level and the values derived from it. 0 restores the base values and keeps
    // `level`; a level above maxlevel changes nothing.
    void lvlUP(int lvl);
    // The level-0 values; `level` untouched.
    void SetToDefault();
    // The designer values of a weapon template, at level 0.
    void Configure(WeaponTypes weaponType, const WeaponDesign& design);
    // An inactive copy of other's object (named like it, parented to the weapon controller)
    // with other's stats, for the shop's preview of the next level.
    static WeaponStats* Clone(const WeaponStats& other);
    WeaponStats* Clone() const { return Clone(*this); }
};

} // namespace game
