/*
 * Small actions on objects, with null pointers skipped. The two flip methods share the flag
 * activated, and the two size methods share GoToResize, whose original scale Awake must have saved
 * before ResetSize can restore it.
 */
#include "game/hud/GoUtilities.h"

#include "engine/Engine.h"

namespace game {

void GoUtilities::Awake() {
    if (GoToResize)
        sizeSaved = GoToResize->transform()->localScale();
}

void GoUtilities::DesactivateGo(engine::GameObject* go) {
    if (go)
        go->SetActive(false);
}

void GoUtilities::ActivateGo(engine::GameObject* go) {
    if (go)
        go->SetActive(true);
}

void GoUtilities::InverseDesactivation(engine::GameObject* go) {
    // The new state comes from the flag and not from go itself: activated starts false, so the
    // first call activates go even if it is active already.
    activated = !activated;
    if (go)
        go->SetActive(activated);
}

void GoUtilities::DesactivateAllGOFromArray() {
    for (engine::GameObject* go : GoArray)
        if (go)
            go->SetActive(false);
}

void GoUtilities::ActivateAllGOFromArray() {
    for (engine::GameObject* go : GoArray)
        if (go)
            go->SetActive(true);
}

void GoUtilities::InverseAllGOFromArray() {
    // Flipped once for the whole array, so all entries end in the same state.
    activated = !activated;
    for (engine::GameObject* go : GoArray)
        if (go)
            go->SetActive(activated);
}

void GoUtilities::ChangeSize(float amount) {
    if (GoToResize)
        GoToResize->transform()->SetLocalScale({amount, amount, 0});
}

void GoUtilities::ResetSize() {
    if (GoToResize)
        GoToResize->transform()->SetLocalScale(sizeSaved);
}

void GoUtilities::ChangeLevel(std::string_view level) {
    engine().LoadScene(level);
}

void GoUtilities::DesactivateGOWichContainsThisScript() {
    gameObject()->SetActive(false);
}

} // namespace game
