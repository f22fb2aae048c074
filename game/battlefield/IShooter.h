#pragma once
// What the weapon effects read of whoever shoots: facing, the weapon in hand and where it
// stands. The run's player answers through RunPlayerShooter; previews and tests plug in their
// own.
#include "engine/Math.h"
#include "game/shared/Enums.h"

namespace game {

class IRunPlayer;

class IShooter {
public:
    virtual bool LooksLeft() const = 0;
    virtual WeaponTypes CurrentWeaponType() const = 0;
    // Hit-scan length of the weapon in hand, world units.
    virtual float CurrentWeaponRange() const = 0;
    virtual engine::Vector3 ShooterPosition() const = 0;

protected:
    ~IShooter() = default;
};

// The run controller's player seen as a shooter: it looks left while its skeleton is flipped;
// without a weapon in hand it answers as if holding the pistol of default range.
class RunPlayerShooter final : public IShooter {
public:
    // The run controller's Player now, or nullptr when there is no run.
    static IRunPlayer* CurrentPlayer();
    // The shooter behind the run controller's player (one shared adapter), or nullptr.
    static IShooter* OfRun();

    IRunPlayer* player = nullptr;
    bool LooksLeft() const override;
    WeaponTypes CurrentWeaponType() const override;
    float CurrentWeaponRange() const override;
    engine::Vector3 ShooterPosition() const override;
};

} // namespace game
