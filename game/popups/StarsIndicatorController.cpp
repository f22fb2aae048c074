/*
 * Gives the earned-star look to the leading images of a row.
 */
#include "game/popups/StarsIndicatorController.h"

#include "engine/ui/Image.h"

namespace game {

void StarsIndicatorController::SetCantStars(int cantStars) {
    const int n = static_cast<int>(imgStarsEarned.size());
    // With 3 images, a count of 5 changes three; zero or a negative count changes none.
    for (int i = 0; i < cantStars && i < n; ++i)
        if (engine::ui::Image* img = imgStarsEarned[static_cast<size_t>(i)]) {
            img->shape = engine::ui::ImageShape::Sprite;
            img->sprite = sprStarActive;
        }
}

} // namespace game
