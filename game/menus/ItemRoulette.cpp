/*
 * Fills in the amount label of a strip item from its type and amount, which must be set before
 * Start runs.
 */
#include "game/menus/ItemRoulette.h"

#include "engine/render/Animator.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void ItemRoulette::Awake() {
    // An animator assigned beforehand is kept.
    if (!AnimatorController)
        AnimatorController = GetComponent<engine::Animator>();
}

void ItemRoulette::Start() {
    if (txtAmount && type != ItemRouletteType::Character)
        txtAmount->SetText("+" + std::to_string(Ammount));
}

} // namespace game
