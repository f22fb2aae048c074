#pragma once
// A headless engine with physics and rendering for the battlefield effects, and a shooter
// whose facing, weapon and range a test sets.
#include "engine/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "game/battlefield/IShooter.h"
#include "tests/support/Harness.h"

#include <memory>

namespace fxtest {

struct TestShooter : engine::Component, game::IShooter {
    bool left = false;
    game::WeaponTypes weapon = game::WeaponTypes::Pistol;
    float range = 10;
    bool LooksLeft() const override { return left; }
    game::WeaponTypes CurrentWeaponType() const override { return weapon; }
    float CurrentWeaponRange() const override { return range; }
    engine::Vector3 ShooterPosition() const override { return transform()->position(); }
};

class FxHarness : public gmtest::Harness {
public:
    FxHarness() {
        engine::PhysicsModule::Install(engine());
        engine().AddModule(std::make_unique<engine::RenderModule>(engine()));
    }
};

} // namespace fxtest
