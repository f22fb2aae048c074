#pragma once
// Sprite-frame animation: a list of sprites (vector shapes or texture regions) shown one
// after another, and the component that plays one on its object's SpriteRenderer.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine {

class SpriteRenderer;

struct FrameAnimation {
    std::vector<Sprite> frames;
    // Seconds per frame, one entry per frame; when empty every frame lasts 1 / frameRate.
    std::vector<float> durations;
    float frameRate = 12.0f;
    bool loop = false;

    float FrameDuration(int i) const;
    float TotalDuration() const;
};

class FrameAnimator : public Component {
public:
    std::shared_ptr<const FrameAnimation> animation;
    float speed = 1.0f;
    bool playOnAwake = false;
    // Advance on unscaled time (menus and popups that animate while the game is frozen).
    bool useUnscaledTime = false;
    // The renderer frames go to; the object's own SpriteRenderer when left empty at Awake.
    SpriteRenderer* target = nullptr;

    // Raised when a non-looping animation has shown its last frame for its full duration
    // (the last frame stays shown), once per play.
    Event<FrameAnimator&> completed;
    // Raised each time a looping animation wraps to its first frame.
    Event<FrameAnimator&> looped;

    void Awake() override;
    // Once per frame: advances by the frame time × speed, crossing as many frames as it covers.
    void Update() override;

    // Starts (or restarts) from startFrame, showing it at once. Out-of-range frames clamp.
    void Play(int startFrame = 0);
    void Play(std::shared_ptr<const FrameAnimation> anim, int startFrame = 0);
    // Stops where it is; the current frame stays shown.
    void Stop() { playing_ = false; }

    bool playing() const { return playing_; }
    int currentFrame() const { return frame_; }
    float frameTime() const { return time_; }

private:
    void Show();
    bool playing_ = false;
    int frame_ = 0;
    float time_ = 0;
};

} // namespace engine
