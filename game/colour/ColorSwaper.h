#pragma once
// Walks a renderer's colour through a list of colours, one step per updateTime seconds of scene
// time (the time since the scene loaded, which stops while the game is frozen), each step
// covering timePerSwap of the distance left; loops, or stops with OnColorChangeFinished. The
// death ray's beam and the air strike's ship use it. Main thread only.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shared/IWeaponEffects.h"

#include <vector>

namespace engine {
class SkeletonAnimation;
}

namespace game {

class ColorSwaper : public engine::Component, public IColorWalk {
public:
    // --- designer values ---
    // Material target; takes precedence over spriteRend.
    engine::Renderer* rend = nullptr;
    // Sprite target, used when rend is not set.
    engine::SpriteRenderer* spriteRend = nullptr;
    std::vector<engine::Color> Colors;
    bool loop = false;
    // Running; set by users to start, cleared at the end of a non-looping walk.
    bool fadding = false;
    // Seconds of scene time between steps.
    float updateTime = 0.05f;
    // Fraction (0..1) of the remaining distance covered per step.
    float timePerSwap = 0.5f;
    // Whether rend's material carries a tint colour ("_TintColor"): the walk then reads and
    // writes the tint; without one it reads and writes the main colour ("_Color").
    bool materialHasTint = true;

    // --- state ---
    int index = 0;
    engine::Color savedColor = engine::Color::white();
    engine::Color offColor{1, 0, 1, 0};
    float lastColorUpdate = 0;
    float actualTime = 0;
    // Kept for the designer data; not read.
    engine::SkeletonAnimation* skeleton = nullptr;
    bool autoFree = false;
    float amountPerSwap = 0;
    engine::Color Alpha0{1, 1, 1, 0};

    // Raised once when a non-looping walk reaches its last colour (after Off).
    engine::Event<> OnColorChangeFinished;

    void SetFadding(bool f) override { fadding = f; }

    // Ends the walk's look: a material target's tint becomes offColor; index back to 0.
    void Off();
    // The tint back to the first colour, index 0, not running.
    void Reset();
    // Starts a walk from the sprite's current colour.
    void StartSpriteSwap();

    // Called once per frame: one step when updateTime has passed.
    void Update() override;

private:
    void Step();
    engine::Color ReadMaterial() const;
    void WriteMaterial(engine::Color c);
};

// The engine's colour equality: equal when the squared distance of the four components is
// below 1e-10.
bool ColorsEqual(engine::Color a, engine::Color b);

} // namespace game
