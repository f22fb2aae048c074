#pragma once
// The row of stars of a won story level: the first n star images get the earned-star look.
#include "engine/Object.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine::ui {
class Image;
}

namespace game {

class StarsIndicatorController : public engine::Component {
public:
    // The look of an earned star (a vector sprite).
    engine::Sprite sprStarActive;
    // The star images, in order (3).
    std::vector<engine::ui::Image*> imgStarsEarned;

    // Gives the first cantStars images sprStarActive and leaves the others as they are; a count
    // past the number of images stops at the last one.
    void SetCantStars(int cantStars);
};

} // namespace game
