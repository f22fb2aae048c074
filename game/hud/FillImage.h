#pragma once
// A UI image used as a fill bar through IFillImage (the run controller's life bar, the boss
// bar): the fill amount is kept between 0 and 1.
#include "engine/Object.h"
#include "game/shared/IRunHud.h"

namespace engine::ui {
class Image;
}

namespace game::hud {

class FillImage : public engine::Component, public IFillImage {
public:
    // The image; the one on this object when not set.
    engine::ui::Image* image = nullptr;

    void SetFillAmount(float amount) override;
    float fillAmount() const;
};

} // namespace game::hud
