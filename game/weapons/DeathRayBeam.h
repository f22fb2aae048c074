#pragma once
// The death ray's beam: a colour walk (IColorWalk) that flashes the beam's renderer fully on and
// fades it out over fadeSeconds each time fadding is set.
#include "engine/Object.h"
#include "game/shared/IWeaponEffects.h"

namespace engine {
class Renderer;
}

namespace game {

class DeathRayBeam : public engine::Component, public IColorWalk {
public:
    float fadeSeconds = 0.35f;
    // Starts (or restarts) the fade; false hides the beam.
    void SetFadding(bool fadding) override;
    bool fadding() const { return fadding_; }

    void Awake() override;
    void Update() override;

private:
    engine::Renderer* renderer_ = nullptr;
    bool fadding_ = false;
    float t_ = 0;
};

} // namespace game
