#pragma once
// Shows one of a list of sprites on a UI image (the air-strike button shows its level).
#include "engine/Object.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine::ui {
class Image;
}

namespace game {

class SpriteSwaper : public engine::Component {
public:
    engine::ui::Image* Target = nullptr;
    std::vector<engine::Sprite> values;

    // Target shows values[index]; an index outside the list changes nothing.
    void SwitchTo(int index);
};

// Sprites held for other components to read; no behaviour of its own.
class SpriteContainer : public engine::Component {
public:
    std::vector<engine::Sprite> Sprites;
};

} // namespace game
