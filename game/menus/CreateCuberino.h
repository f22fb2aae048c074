#pragma once
// A character card's row of pips: made from the pip template, the first n lit.
#include "engine/Object.h"

#include <string>
#include <vector>

namespace game {

class Rectangles;

class CreateCuberino : public engine::Component {
public:
    // Template name of one pip (a Rectangles object).
    std::string CuberinoPrefab;
    std::vector<Rectangles*> ArrayOfCuberinos;

    // Makes length pips under this row, each empty.
    void CreateCuberinoPrefab(int length);
    // The row's first 5 children become its pips.
    void CollectCuberinos();
    // The first min(5, amount) pips filled.
    void TurnOnTheCuberosCharacter(int amount);
};

} // namespace game
