#pragma once
// The player's rim of light: draws the character's posed skeleton as a flat silhouette in one
// colour, offset a little in eight directions, just under the character, so the hero reads
// against a crowd of zombies (whose skins share his palette). It follows the skeleton's fades
// and its on/off state, and draws nothing while the skeleton is hidden.
#include "engine/render/Renderer.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class PlayerOutline : public engine::Renderer {
public:
    engine::SkeletonAnimation* skeleton = nullptr;
    engine::Color rim = engine::Color::FromRGB(0xffe9a8);
    // World units.
    float width = 0.05f;

    void Draw(engine::DrawList& out) override;
};

} // namespace game
