/*
 * Steps through a list of sprites by accumulated time and writes the current one to a
 * SpriteRenderer. Play sets the frame and restarts the clock, Update spends the elapsed time on as
 * many frames as it covers, and Show hands the sprite over. The animation is shared and read-only
 * here, so position and clock live in the animator.
 */
#include "engine/render/FrameAnimation.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

float FrameAnimation::FrameDuration(int i) const {
    if (i >= 0 && i < static_cast<int>(durations.size()))
        return durations[static_cast<size_t>(i)];
    return frameRate > 0 ? 1.0f / frameRate : 0.0f;
}

float FrameAnimation::TotalDuration() const {
    float t = 0;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i)
        t += FrameDuration(i);
    return t;
}

void FrameAnimator::Awake() {
    // Comes before Play, which shows its first frame at once and needs a target for it.
    if (!target)
        target = GetComponent<SpriteRenderer>();
    if (playOnAwake && animation)
        Play(0);
}

void FrameAnimator::Play(int startFrame) {
    time_ = 0;
    if (!animation || animation->frames.empty()) {
        playing_ = false;
        frame_ = 0;
        return;
    }
    frame_ = std::clamp(startFrame, 0, static_cast<int>(animation->frames.size()) - 1);
    playing_ = true;
    Show();
}

void FrameAnimator::Play(std::shared_ptr<const FrameAnimation> anim, int startFrame) {
    animation = std::move(anim);
    Play(startFrame);
}

void FrameAnimator::Show() {
    if (target && animation && frame_ < static_cast<int>(animation->frames.size()))
        target->sprite = animation->frames[static_cast<size_t>(frame_)];
}

void FrameAnimator::Update() {
    if (!playing_ || !animation || animation->frames.empty())
        return;
    const Time& t = engine().time();
    time_ += (useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed;
    const int n = static_cast<int>(animation->frames.size());
    const int startFrame = frame_;
    bool changed = false;
    // Bounded so that a zero-length animation cannot spin forever.
    for (int guard = 0; guard < 4 * n + 4; ++guard) {
        const float d = animation->FrameDuration(frame_);
        if (time_ < d)
            break;
        // The remainder carries over: at 0.1 s per frame, a time_ of 0.25 on frame 0 ends on frame
        // 2 with 0.05 left.
        time_ -= d;
        if (frame_ + 1 < n) {
            ++frame_;
            changed = true;
        } else if (animation->loop) {
            frame_ = 0;
            changed = true;
            looped.Raise(*this);
            if (!playing_ || !animation)
                return; // a handler stopped or replaced it
        } else {
            time_ = d;
            // Cleared before completed is raised, so a handler that calls Play is not undone; the
            // return keeps this pass off the new state.
            playing_ = false;
            if (changed || frame_ != startFrame)
                Show();
            completed.Raise(*this);
            return;
        }
    }
    if (changed)
        Show();
}

} // namespace engine
