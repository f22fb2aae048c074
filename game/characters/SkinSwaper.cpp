/*
 * Puts a named skin on the skeleton when there is a valid one, and sizes parent separately, so
 * either can be left unset.
 */
#include "game/characters/SkinSwaper.h"

#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

void SkinSwaper::Swap(std::string_view skin) {
    if (skeleton && skeleton->valid())
        skeleton->skeleton().SetSkin(skin);
    if (parent)
        parent->transform()->SetLocalScale({Scale, Scale, 1});
}

} // namespace game
