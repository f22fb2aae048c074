#pragma once
// The battlefield effects a shot asks for: muzzle particle bursts and bullet trails (scene
// singletons that register themselves in Instance), and the colour walk that fades the death
// ray's beam.
#include "engine/Math.h"

namespace game {

class IParticleController {
public:
    static IParticleController* Instance() { return instance_; }
    static void SetInstance(IParticleController* p) { instance_ = p; }
    // One burst of amount particles at the current weapon's muzzle plus offset.
    virtual void ShootPartilce(engine::Vector3 offset, int amount) = 0;

protected:
    ~IParticleController() = default;

private:
    static inline IParticleController* instance_ = nullptr;
};

class ITrailManager {
public:
    static ITrailManager* Instance() { return instance_; }
    static void SetInstance(ITrailManager* t) { instance_ = t; }
    // One bullet trail from the current weapon's muzzle; none when the pool is empty.
    virtual void ShootTrail(bool haveARandomHeight) = 0;

protected:
    ~ITrailManager() = default;

private:
    static inline ITrailManager* instance_ = nullptr;
};

// A colour walk (the beam's fader): setting fadding starts or restarts it.
class IColorWalk {
public:
    virtual void SetFadding(bool fadding) = 0;

protected:
    ~IColorWalk() = default;
};

} // namespace game
