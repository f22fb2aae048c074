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
    constexpr float k = 0.7071f;
    static constexpr std::array<engine::Vector2, 8> dirs = {
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {k, k}, {k, -k}, {-k, k}, {-k, -k}}};
    std::array<engine::Vector2, 8> offsets;
    for (size_t i = 0; i < dirs.size(); ++i)
        offsets[i] = dirs[i] * width;
    // One posed drawing, copied to the eight places (a window draws it once and stamps it).
    out.BeginRepeated(sortingLayer, sortingOrder, offsets);
    engine::DrawSkeleton(out, s, skeleton->SkeletonToWorld(), multiply, add);
}

} // namespace game
