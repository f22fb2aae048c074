/*
 * Passes a cleaned-up fill amount to an image that is looked up on first use.
 */
#include "game/hud/FillImage.h"

#include "engine/Math.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace game::hud {

void FillImage::SetFillAmount(float amount) {
    if (!image)
        image = GetComponent<engine::ui::Image>();
    if (!image)
        return;
    // NaN compares false with any bound and could slip through a clamp, so it becomes an empty
    // bar.
    image->fillAmount = std::isnan(amount) ? 0.0f : engine::Mathf::Clamp01(amount);
}

float FillImage::fillAmount() const {
    return image ? image->fillAmount : 0.0f;
}

} // namespace game::hud
