#pragma once
// The HUD's pick-up button: visible and enabled while a weapon or character case is within
// reach (the player's OnPickupButtonStateChange drives it).
#include "engine/Engine.h"
#include "game/shared/IRunHud.h"

namespace engine {
class IColorTarget;
namespace ui {
class Button;
class Image;
} // namespace ui
} // namespace engine

namespace game {

class PickButton : public engine::Component, public IPickButton {
public:
    static inline PickButton* instance = nullptr;
    static PickButton* Get() { return instance; }

    engine::GameObject* button = nullptr;
    // The button's image (its colour's alpha shows and hides it).
    engine::IColorTarget* rend = nullptr;
    engine::ui::Button* but = nullptr;
    // A timed action; never set.
    void* currentAction = nullptr;

    bool IsEnabled() const override { return isEnabled_; }

    PickButton();
    ~PickButton() override;
    // Finds its image and starts disabled.
    void Start() override;
    // alpha 1 and enabled when activated, alpha 0 and disabled otherwise.
    void UpdateButton(Sender sender, const PickupButtonChangeEventArgs& args) override;

private:
    bool isEnabled_ = false;
};

} // namespace game
