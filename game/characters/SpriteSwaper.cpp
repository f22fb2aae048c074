/*
 * With three values, indexes 0 to 2 change the image; -1, 3 or a missing Target leave it as it
 * was.
 */
#include "game/characters/SpriteSwaper.h"

#include "engine/ui/Image.h"

namespace game {

void SpriteSwaper::SwitchTo(int index) {
    if (!Target || index < 0 || index >= static_cast<int>(values.size()))
        return;
    Target->sprite = values[static_cast<size_t>(index)];
}

} // namespace game
