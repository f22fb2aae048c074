/*
 * Blends a valid skeleton's colour toward Alpha0 by the shared timer, where 0 keeps the current
 * colour; a null object or one without a skeleton is left alone.
 */
#include "game/characters/SkelrendererExtension.h"

#include "engine/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

void SkelrendererExtension::SwapColorSkeleton(engine::GameObject* skeletonObject, float time) {
    (void)time;
    auto* sk = skeletonObject ? skeletonObject->GetComponent<engine::SkeletonAnimation>() : nullptr;
    if (!sk || !sk->valid())
        return;
    const engine::Color c = sk->skeleton().color;
    sk->skeleton().color = engine::Color::Lerp(c, Alpha0, timer);
}

} // namespace game
