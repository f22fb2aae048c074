#pragma once
// A sprite-frame animation player on its object's SpriteRenderer, poolable: when it has a
// pool, finishing (or a forced return) hides the renderer and hands the object back to that
// list. Blood spots, muzzle flashes and the spray's puff play through it. Main thread only.
#include "engine/Object.h"
#include "game/battlefield/AnimationSet.h"

#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

class UsableAnimation : public engine::Component {
public:
    // Name of the delayed call that forces the return (see InvokeForceFree).
    static constexpr const char* ForceFreeCall = "ForceFree";
    // Seconds after InvokeForceFree at which the forced return happens.
    static constexpr float ForceFreeDelay = 1.0f;

    // --- what plays (the set is not owned; it must outlive the player) ---
    const AnimationSet* animationSet = nullptr;
    // The set's frames and their durations (empty durations: the animation's frame rate).
    const std::vector<engine::Sprite>* frames = nullptr;
    const std::vector<float>* frameDuration = nullptr;

    // --- designer values ---
    bool PlayOnAwake = false;
    bool Loop = false;
    float Speed = 1.0f;
    // The set's scale last applied.
    float Scale = 1.0f;

    // --- state ---
    int currentFrame = 0;
    float time = 0;
    bool playing = false;
    // Where the object returns when the animation ends; none for a player that stays put.
    std::vector<engine::GameObject*>* pool = nullptr;

    // Stops, then takes the set's frames and durations; a set with a non-zero scale sets the
    // object's local scale to (scale, scale, 1). nullptr keeps the current frames.
    void Set(const AnimationSet* set);
    void Set(const AnimationSet& set) { Set(&set); }
    // Shows the renderer at alpha 1 from startingFrame (clamped to the frames) and starts
    // advancing; without frames it only shows the renderer.
    void Play(int startingFrame = 0);
    // Not playing, renderer alpha 0, time 0.
    void Stop();
    void SetPool(std::vector<engine::GameObject*>* list) { pool = list; }
    // Schedules the forced return ForceFreeDelay seconds of scaled time from now, replacing
    // one still pending, so a stale call never cuts a later play short.
    void InvokeForceFree();
    // The forced return itself: renderer off, Stop, complete.
    void ForceFree();

    // Whether the object sits in its pool list now.
    bool InPool() const;
    engine::SpriteRenderer* renderer() const { return renderer_; }
    int frameCount() const { return frames ? static_cast<int>(frames->size()) : 0; }
    // Seconds frame i is shown.
    float FrameDuration(int i) const;

    // Remembers the renderer; playing = PlayOnAwake; takes the set's frames when there is one.
    void Awake() override;
    // While playing: advances by the frame time × Speed; past the last frame a looping
    // animation starts again, any other stops and completes.
    void Update() override;

private:
    void Take(const AnimationSet& set);
    void ShowFrame();
    void Complete();
    engine::SpriteRenderer* renderer_ = nullptr;
    const engine::FrameAnimation* animation_ = nullptr;
};

} // namespace game
