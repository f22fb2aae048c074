#pragma once
// The figure on the share popup: the player's character in its skin, holding the weapon the
// run ended with.
#include "engine/Object.h"

namespace engine {
class Animator;
class SkeletonAnimation;
} // namespace engine

namespace game {

class EyeBlink;

class SharePanelPlayer : public engine::Component {
public:
    engine::SkeletonAnimation* skeleton = nullptr;
    engine::Animator* animator = nullptr; // optional
    EyeBlink* eyes = nullptr;             // optional

    // Also at its first frame.
    void Start() override;
    // Skin, setup pose, shown, eyes, then the weapon; a step that fails leaves the figure as
    // far as it got.
    void Show();
    void setupAttachments();
};

} // namespace game
