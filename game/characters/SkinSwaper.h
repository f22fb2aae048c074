#pragma once
// Dresses one skeleton in a named skin and sizes its parent (a display helper the designer
// binds; no code calls it).
#include "engine/Object.h"

#include <string_view>

namespace engine {
class SkeletonAnimation;
}

namespace game {

class SkinSwaper : public engine::Component {
public:
    engine::SkeletonAnimation* skeleton = nullptr;
    engine::GameObject* parent = nullptr;
    float Scale = 1;

    // The skeleton wears skin; parent's local scale becomes (Scale, Scale, 1) when set.
    void Swap(std::string_view skin);
};

} // namespace game
