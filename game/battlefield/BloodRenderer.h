#pragma once
// Blood spots on zombie hits, played by pooled sprite-frame animators. The pool starts with
// MinPoolSize animators and doubles, up to MaxPoolSize, when a hit finds it empty; that hit
// shows no blood. Every animator up to MaxPoolSize is made when the renderer first wakes, so
// the doubling hands out spares and allocates nothing. Each spot returns to the pool when its
// animation ends, or at the latest 1 s after it started. Blood on or off is the component's own
// enabled flag. Main thread only.
#include "engine/Object.h"
#include "game/battlefield/AnimationSet.h"
#include "game/shared/IRunParts.h"

#include <string>
#include <vector>

namespace game {

class BloodRenderer : public engine::Component, public IBloodRenderer {
public:
    // --- designer values ---
    // Animators made when the renderer first wakes.
    int MinPoolSize = 16;
    // The doubling stops here; a full pool drops hits without growing.
    int MaxPoolSize = 128;
    // The blood spot.
    AnimationSet spotBlood;
    // Template of a pooled animator: an object with a SpriteRenderer and a UsableAnimation.
    std::string usableAnimator = "UsableAnimator";

    // --- state ---
    std::vector<engine::GameObject*> animatorPool;
    int animatorPoolSize = 0;

    // One blood spot at position; orientation −1 mirrors it. Called by a hit zombie.
    void SpawnSpotBlood(engine::Vector3 position, int orientation) override;
    // The same at depth 1.
    void SpawnSpotBlood(float x, float y, int orientation);
    // Puts animators in the pool so that n are in use (at most MaxPoolSize); allocates only
    // when the spares made at wake are gone (blood enabled later).
    void GrowPool(int n);

    // When enabled: makes MaxPoolSize animators and puts MinPoolSize in the pool.
    void Awake() override;

private:
    engine::GameObject* MakeAnimator();
    std::vector<engine::GameObject*> spare_; // made at wake, not yet in the pool
};

} // namespace game
