/*
 * Rebuilds the area's list of level buttons from its child objects at waking.
 */
#include "game/menus/StoryAreaController.h"

#include "game/menus/StoryLevelController.h"

namespace game {

void StoryAreaController::Awake() {
    Levels.clear();
    gameObject()->GetComponentsInChildren(Levels, true);
}

} // namespace game
