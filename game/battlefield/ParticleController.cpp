/*
 * Picks a particle system by facing and weapon, moves it to the muzzle and emits a burst, with
 * smoke from the system of the same index if there is one. The shooter is asked anew for each
 * burst; muzzle points come from Awake or, if the list is still empty, from the burst itself.
 */
#include "game/battlefield/ParticleController.h"

#include "engine/render/ParticleSystem.h"
#include "game/battlefield/IShooter.h"
#include "game/battlefield/MuzzlePoints.h"

namespace game {

ParticleController::~ParticleController() {
    // A newer controller may already have taken instance; clearing it then would lose the live
    // one.
    if (instance == this)
        instance = nullptr;
}

void ParticleController::Awake() {
    CollectMuzzlePoints(playerSkeleton, weaponBones);
}

IShooter* ParticleController::Shooter() const {
    return shooter ? shooter : RunPlayerShooter::OfRun();
}

int ParticleController::SystemIndex(bool looksLeft, WeaponTypes weapon) {
    // Shotgun looking right: 1 + 2 = 3.
    return (looksLeft ? 0 : 1) + (weapon == WeaponTypes::Shotgun ? 2 : 0);
}

void ParticleController::ShootPartilce(engine::Vector3 offset, int amount) {
    emissionamount = amount;
    IShooter* s = Shooter();
    const bool left = s && s->LooksLeft();
    const WeaponTypes weapon = s ? s->CurrentWeaponType() : WeaponTypes::Pistol;
    const auto index = static_cast<size_t>(SystemIndex(left, weapon));
    if (index >= particles.size() || !particles[index])
        return;
    if (weaponBones.empty())
        CollectMuzzlePoints(playerSkeleton, weaponBones);
    const engine::Vector3 muzzle =
        MuzzlePosition(weaponBones, playerSkeleton, weapon, s ? s->ShooterPosition() : offset);
    const engine::Vector3 at{muzzle.x + offset.x, muzzle.y + offset.y, offset.z};
    engine::ParticleSystem* ps = particles[index];
    ps->transform()->SetPosition(at);
    ps->Emit(emissionamount);
    if (index < smoke.size() && smoke[index]) {
        smoke[index]->transform()->SetPosition(at);
        // The cast drops the fraction: at 0.15, a burst of 10 gives 1 smoke particle and one of 6
        // gives none.
        smoke[index]->Emit(static_cast<int>(static_cast<float>(emissionamount) * smokeShare));
    }
    alive = true;
}

} // namespace game
