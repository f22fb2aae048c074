/*
 * Steps a SpriteRenderer through a set's frames and hands the object back to its pool at the end.
 * Set chooses the frames and leaves the player stopped and transparent; Play makes it visible and
 * Update advances it. A normal end and a forced return both go through Stop and then Complete,
 * which does the pool work.
 */
#include "game/battlefield/UsableAnimation.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace game {

using engine::GameObject;

float UsableAnimation::FrameDuration(int i) const {
    return animation_ ? animation_->FrameDuration(i) : 0.0f;
}

// Keeps pointers into the set's animation instead of copies, so frames and durations are valid
// just as long as that animation lives.
void UsableAnimation::Take(const AnimationSet& set) {
    animationSet = &set;
    animation_ = set.animation.get();
    frames = animation_ ? &animation_->frames : nullptr;
    frameDuration = animation_ ? &animation_->durations : nullptr;
}

bool UsableAnimation::InPool() const {
    return pool && std::find(pool->begin(), pool->end(), gameObject()) != pool->end();
}

void UsableAnimation::Awake() {
    renderer_ = GetComponent<engine::SpriteRenderer>();
    playing = PlayOnAwake;
    if (animationSet)
        Take(*animationSet);
    if (playing && frameCount() > 0)
        ShowFrame();
}

void UsableAnimation::Set(const AnimationSet* set) {
    Stop();
    if (!set)
        return;
    Take(*set);
    if (set->scale != 0) {
        transform()->SetLocalScale({set->scale, set->scale, 1});
        Scale = set->scale;
    }
}

void UsableAnimation::Play(int startingFrame) {
    if (renderer_) {
        renderer_->SetEnabled(true);
        renderer_->color.a = 1;
    }
    time = 0;
    const int n = frameCount();
    // Clamping keeps the index inside the frames: with 7 frames, a start of 9 shows frame 6.
    currentFrame = n > 0 ? std::clamp(startingFrame, 0, n - 1) : 0;
    if (n > 0) {
        ShowFrame();
        playing = true;
    }
}

void UsableAnimation::Stop() {
    playing = false;
    if (renderer_)
        renderer_->color.a = 0;
    time = 0;
}

void UsableAnimation::Update() {
    if (!playing)
        return;
    const int n = frameCount();
    // Without frames there is nothing to wait for, so the object goes back to its pool at once.
    if (n == 0) {
        Stop();
        Complete();
        return;
    }
    time += engine().time().deltaTime * Speed;
    if (time <= FrameDuration(currentFrame))
        return;
    // Leftover time is dropped, so one update advances at most one frame: a 0.2 s step over 0.05 s
    // frames still moves by one.
    time = 0;
    ++currentFrame;
    if (currentFrame < n) {
        ShowFrame();
    } else if (Loop) {
        currentFrame = 0;
        ShowFrame();
    } else {
        Stop();
        Complete();
    }
}

void UsableAnimation::ShowFrame() {
    if (renderer_)
        renderer_->sprite = (*frames)[static_cast<size_t>(currentFrame)];
}

void UsableAnimation::InvokeForceFree() {
    CancelInvoke(ForceFreeCall);
    Invoke(ForceFreeCall, ForceFreeDelay, [this] { ForceFree(); });
}

void UsableAnimation::ForceFree() {
    if (renderer_)
        renderer_->SetEnabled(false);
    Stop();
    Complete();
}

// Without a pool this does nothing, and the player stays where it is, ready for another Play.
void UsableAnimation::Complete() {
    if (!pool)
        return;
    // Back in the pool means no return is due any more: a pending one would hit the next use.
    CancelInvoke(ForceFreeCall);
    if (renderer_)
        renderer_->SetEnabled(false);
    currentFrame = 0;
    // A forced return can reach an object already handed back; listing it twice would give it to
    // two users.
    if (!InPool())
        pool->push_back(gameObject());
}

} // namespace game
