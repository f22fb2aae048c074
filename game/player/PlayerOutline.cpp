#include "game/player/PlayerOutline.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDraw.h"

#include <array>

namespace game {

void PlayerOutline::Draw(engine::DrawList& out) {
    if (!skeleton || !skeleton->valid() || !skeleton->enabled() ||
        !skeleton->gameObject()->activeInHierarchy())
        return;
    const engine::Skeleton& s = skeleton->skeleton();
    const float alpha = rim.a * color.a * skeleton->color.a;
    if (alpha <= 0)
        return;
    // Black times the drawing, then the rim added: one flat colour with the drawing's alpha.
    const engine::Color multiply{0, 0, 0, alpha};
    const engine::Color add{rim.r, rim.g, rim.b, 0};
    const engine::Affine2 base = skeleton->SkeletonToWorld();
    constexpr float k = 0.7071f;
    static constexpr std::array<engine::Vector2, 8> dirs = {
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {k, k}, {k, -k}, {-k, k}, {-k, -k}}};
    for (const engine::Vector2 d : dirs) {
        engine::Affine2 shifted = base;
        shifted.tx += d.x * width;
        shifted.ty += d.y * width;
        engine::DrawSkeleton(out, s, shifted, multiply, add);
    }
}

} // namespace game
