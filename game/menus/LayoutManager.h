#pragma once
// The game scene's developer panel: hidden at the first frame, its buttons show and hide
// objects, hand the player any weapon, make the player all but immortal, add to the combo and
// swap the character.
#include "engine/Object.h"

#include <string_view>
#include <vector>

namespace game {

class LayoutManager : public engine::Component {
public:
    bool onOff = true;
    // The panel's sub-objects; [2] is hidden by Desactivate.
    std::vector<engine::GameObject*> GoPanel;

    void Start() override;

    void Activate(engine::GameObject* go);
    void Hide(engine::GameObject* go);
    // go shown exactly when onOff.
    void DesactivateAll(engine::GameObject* go);
    // Every GoPanel object shown exactly when onOff, GoPanel[2] hidden, then onOff flips.
    void Desactivate();
    // name: a WeaponTypes member; anything else is logged and ignored.
    void SetWeapon(std::string_view name);
    // Current weapon's ammunition and the player's health to 2^31.
    void GothMode();
    void AddCombo();
    void ChangeCharacter();
};

} // namespace game
