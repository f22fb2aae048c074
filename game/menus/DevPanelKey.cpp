/*
 * Each key press flips the panel according to its object's own active flag, so no separate open
 * state is kept.
 */
#include "game/menus/DevPanelKey.h"

#include "engine/Engine.h"
#include "game/menus/LayoutManager.h"

namespace game {

void DevPanelKey::Update() {
    if (!panel || !engine().input().GetKeyDown(key))
        return;
    engine::GameObject* go = panel->gameObject();
    if (go->activeSelf())
        panel->Hide(go);
    else
        panel->Activate(go);
}

} // namespace game
