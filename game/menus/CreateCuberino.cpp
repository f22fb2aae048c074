/*
 * Builds and lights one row of pips in three steps that must run in order: create, collect, fill.
 * Filling touches only the collected pips.
 */
#include "game/menus/CreateCuberino.h"

#include "engine/Engine.h"
#include "game/menus/BuyCharacter.h"
#include "game/menus/Rectangles.h"

#include <algorithm>

namespace game {

void CreateCuberino::CreateCuberinoPrefab(int length) {
    if (CuberinoPrefab.empty() || !engine().HasTemplate(CuberinoPrefab))
        return;
    for (int i = 0; i < length; ++i)
        if (engine::GameObject* go = engine().Instantiate(CuberinoPrefab, {}, transform()))
            if (auto* pip = go->GetComponent<Rectangles>())
                pip->SetEmpty();
}

void CreateCuberino::CollectCuberinos() {
    // Cleared first, so collecting again does not list a pip twice.
    ArrayOfCuberinos.clear();
    // Children without a Rectangles component are skipped, so fewer than 5 pips may be collected.
    const int n = std::min(transform()->childCount(), BuyCharacter::maxOfCharacterCubes);
    for (int i = 0; i < n; ++i)
        if (auto* pip = transform()->GetChild(i)->gameObject()->GetComponent<Rectangles>())
            ArrayOfCuberinos.push_back(pip);
}

void CreateCuberino::TurnOnTheCuberosCharacter(int amount) {
    // An amount of 7 with 5 pips lights 5, and zero or less lights none.
    const int n = std::min(
        {amount, BuyCharacter::maxOfCharacterCubes, static_cast<int>(ArrayOfCuberinos.size())});
    for (int i = 0; i < n; ++i)
        ArrayOfCuberinos[static_cast<size_t>(i)]->SetFilled();
}

} // namespace game
