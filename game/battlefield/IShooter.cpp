/*
 * Answers questions about the shooter from the run controller's current player, with a default for
 * each answer when the player or weapon is missing.
 */
#include "game/battlefield/IShooter.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/run/GameController.h"
#include "game/shared/IRunPlayer.h"
#include "game/shared/IWeapon.h"

namespace game {

IRunPlayer* RunPlayerShooter::CurrentPlayer() {
    GameController* gc = GameController::Get();
    return gc ? gc->Player : nullptr;
}

IShooter* RunPlayerShooter::OfRun() {
    // One static adapter serves every caller, and each call points it at the player of that
    // moment, so ask again per use instead of keeping the pointer across runs.
    static RunPlayerShooter adapter;
    adapter.player = CurrentPlayer();
    return adapter.player ? &adapter : nullptr;
}

bool RunPlayerShooter::LooksLeft() const {
    if (!player)
        return false;
    // Without a valid SkeletonAnimation the player counts as looking right.
    auto* skel = dynamic_cast<engine::SkeletonAnimation*>(player->skeleton());
    return skel && skel->valid() && skel->skeleton().flipX;
}

WeaponTypes RunPlayerShooter::CurrentWeaponType() const {
    IWeapon* w = player ? player->GetWeapon() : nullptr;
    return w ? w->StatsType() : WeaponTypes::Pistol;
}

float RunPlayerShooter::CurrentWeaponRange() const {
    IWeapon* w = player ? player->GetWeapon() : nullptr;
    return w ? w->StatsRange() : 10.0f;
}

engine::Vector3 RunPlayerShooter::ShooterPosition() const {
    auto* c = dynamic_cast<engine::Component*>(player);
    return c ? c->transform()->position() : engine::Vector3{};
}

} // namespace game
