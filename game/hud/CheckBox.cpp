/*
 * Fills the row once, at start, from the number of weapon levels stored at that moment; later
 * changes add or remove no dots.
 */
#include "game/hud/CheckBox.h"

#include "engine/Engine.h"
#include "game/shared/IProgressStore.h"

namespace game {

void CheckBox::Start() {
    IProgressStore* store = engine().FindObjectOfType<IProgressStore>();
    if (!store || DotPrefab.empty() || !engine().HasTemplate(DotPrefab))
        return;
    const size_t n = store->levelWeapons().size();
    for (size_t i = 0; i < n; ++i)
        engine().Instantiate(DotPrefab, {}, transform());
}

} // namespace game
