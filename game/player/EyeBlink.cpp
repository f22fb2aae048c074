/*
 * Steps the skeleton's eyes through three frames on a timer. A change of index is shown on the
 * next Update, which then copies it to currentAttachment; that starts at -1, so the first frame is
 * written too.
 */
#include "game/player/EyeBlink.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/player/PlayerAnimations.h"
#include "game/run/GameController.h"

namespace game {

void EyeBlink::Start() {
    blinking_ = true;
    animationTime = 0;
    if (!Skeleton)
        Skeleton = GetComponent<engine::SkeletonAnimation>();
}

void EyeBlink::Update() {
    if (!blinking_)
        return;
    animationTime += engine().time().deltaTime;
    // After frame 0 the timer restarts while currentAttachment is still 0, so open eyes last about
    // 2.5 + 0.6 = 3.1 s. By then the timer exceeds frame 1's 0.06 s, so index moves on in the same
    // update.
    if (currentAttachment == 0 && animationTime < Delay)
        return;
    if (index != currentAttachment) {
        Set();
        currentAttachment = index;
    }
    if (animationTime > FrameDuration[static_cast<size_t>(currentAttachment)]) {
        animationTime = 0;
        index = index >= 2 ? 0 : index + 1;
    }
}

void EyeBlink::Set() {
    Show(index);
}

void EyeBlink::Reset() {
    Show(0);
}

void EyeBlink::Show(int frame) {
    if (!Skeleton || !Skeleton->valid())
        return;
    engine::Skeleton& s = Skeleton->skeleton();
    // The human has no blinking eyes: with a skin manager present, its skin is left alone.
    if (GameController* gc = GameController::Get())
        if (gc->skinManager) {
            const char* skin = s.skinName();
            if (skin && PlayerAnimations::HumanSkin == skin)
                return;
        }
    const auto f = static_cast<size_t>(frame);
    s.SetAttachment(PlayerAnimations::LeftEye, LeftAttachment[f]);
    s.SetAttachment(PlayerAnimations::RightEye, RightAttachment[f]);
}

} // namespace game
