/*
 * Lists a skeleton object's children and looks up muzzle positions by using the weapon type as
 * index, so child order must match the enum.
 */
#include "game/battlefield/MuzzlePoints.h"

namespace game {

void CollectMuzzlePoints(engine::GameObject* skeleton, std::vector<engine::GameObject*>& bones) {
    bones.clear();
    if (!skeleton)
        return;
    engine::Transform* t = skeleton->transform();
    bones.reserve(static_cast<size_t>(t->childCount()));
    for (int i = 0; i < t->childCount(); ++i)
        bones.push_back(t->GetChild(i)->gameObject());
}

engine::Vector3 MuzzlePosition(const std::vector<engine::GameObject*>& bones,
                               engine::GameObject* skeleton, WeaponTypes type,
                               engine::Vector3 fallback) {
    const auto i = static_cast<size_t>(type);
    // With four children, type value 4 is past the end and gets the skeleton's own position.
    if (i < bones.size() && bones[i])
        return bones[i]->transform()->position();
    return skeleton ? skeleton->transform()->position() : fallback;
}

} // namespace game
