/*
 * Works out a weapon's current damage, range, shot interval and ammunition from its base values,
 * its best values and a level. Configure loads a design and resets to the base, after which lvlUP
 * can raise the values. Clone puts the stats on a separate object, so levelling the copy leaves
 * the source unchanged.
 */
#include "game/weapons/WeaponStats.h"

#include "engine/Engine.h"
#include "game/weapons/ArmsData.h"
#include "game/weapons/WeaponController.h"

#include <algorithm>
#include <cmath>

namespace game {

void WeaponStats::lvlUP(int lvl) {
    if (lvl == 0) {
        SetToDefault();
        return;
    }
    if (lvl > maxlevel)
        return;
    level = lvl;
    // The share of the way from base to best. With the default numbers, level 2 of 5 gives 0.4, so
    // damage is 10 + 90 * 0.4 = 46 and range 10 + 30 * 0.4 = 22.
    const float f = static_cast<float>(lvl) / static_cast<float>(maxlevel);
    damage = std::min(damageBase + (damageMax - damageBase) * f, damageMax);
    range = std::min(rangeBase + (rangeMax - rangeBase) * f, rangeMax);
    // The interval shrinks with the level, so the best value is a floor here: 0.5 - 0.4 * 0.4 =
    // 0.34 seconds at level 2.
    rateOfFire = std::max(rateOfFireBase - (rateOfFireBase - rateOfFireMax) * f, rateOfFireMax);
    // The increase is cut to whole shots: from 5 to 12 over 5 levels, level 2 adds 2.8, cut to 2,
    // and gives 7.
    const float increment =
        std::trunc((ammoMax - ammoBase) / static_cast<float>(maxlevel) * static_cast<float>(lvl));
    ammo = std::min(ammoBase + increment, ammoMax);
}

void WeaponStats::SetToDefault() {
    damage = damageBase;
    range = rangeBase;
    rateOfFire = rateOfFireBase;
    ammo = ammoBase;
}

void WeaponStats::Configure(WeaponTypes weaponType, const WeaponDesign& d) {
    type = weaponType;
    automatic = d.automatic;
    spawnsCasings = d.spawnsCasings;
    levelToUnlock = d.levelToUnlock;
    brainCost = d.brainCost;
    maxlevel = d.maxlevel;
    maxPenetration = d.maxPenetration;
    damageBase = d.damageBase;
    damageMax = d.damageMax;
    rangeBase = d.rangeBase;
    rangeMax = d.rangeMax;
    rateOfFireBase = d.rateOfFireBase;
    rateOfFireMax = d.rateOfFireMax;
    ammoBase = d.ammoBase;
    ammoMax = d.ammoMax;
    DiamondsToUnlock = d.DiamondsToUnlock;
    level = 0;
    // Has to follow the copying of the base values, which it turns into the current ones.
    SetToDefault();
}

WeaponStats* WeaponStats::Clone(const WeaponStats& other) {
    engine::GameObject* src = other.gameObject();
    engine::Engine& e = src->engine();
    engine::GameObject* go = e.CreateObject(src->name());
    go->transform()->SetPosition(src->transform()->position());
    // Switched off before the component is added, so the copy does not take part in the scene.
    go->SetActive(false);
    auto* s = go->AddComponent<WeaponStats>();
    s->type = other.type;
    s->damage = other.damage;
    s->damageBase = other.damageBase;
    s->ammo = other.ammo;
    s->ammoBase = other.ammoBase;
    s->rateOfFire = other.rateOfFire;
    s->rateOfFireBase = other.rateOfFireBase;
    s->range = other.range;
    s->rangeBase = other.rangeBase;
    s->automatic = other.automatic;
    s->brainCost = other.brainCost;
    s->unlocked = other.unlocked;
    s->levelToUnlock = other.levelToUnlock;
    s->level = other.level;
    // The best values and the level count come along so that lvlUP on the copy previews the
    // next level (the copy list above leaves them at their defaults otherwise).
    s->damageMax = other.damageMax;
    s->rangeMax = other.rangeMax;
    s->rateOfFireMax = other.rateOfFireMax;
    s->ammoMax = other.ammoMax;
    s->maxlevel = other.maxlevel;
    // Without a controller the copy is left without a parent.
    if (WeaponController* wc = WeaponController::Get())
        go->transform()->SetParent(wc->transform());
    return s;
}

} // namespace game
