/*
 * Keeps three public flags and three optional objects in step by sending each setter through Set,
 * which works out all the flags from a single state.
 */
#pragma once
// One pip of a character card's stat row: empty, filled or upgrade, exactly one shown.
#include "engine/Object.h"

namespace game {

enum class StateCuberino { Empty = 0, Filled = 1, Upgrade = 2 };

class Rectangles : public engine::Component {
public:
    engine::GameObject* Empty = nullptr;
    engine::GameObject* Filled = nullptr;
    engine::GameObject* Upgrade = nullptr;
    // The defaults read as Empty, but the objects are not touched until a setter runs.
    bool empty = true;
    bool filled = false;
    bool upgrade = false;

    void SetEmpty() { Set(StateCuberino::Empty); }
    void SetFilled() { Set(StateCuberino::Filled); }
    void SetUpgrade() { Set(StateCuberino::Upgrade); }
    // If the flags were set by hand, filled wins over upgrade, and neither means empty.
    StateCuberino state() const {
        return filled    ? StateCuberino::Filled
               : upgrade ? StateCuberino::Upgrade
                         : StateCuberino::Empty;
    }

private:
    // A null object is skipped, yet its flag still changes, so state() stays right.
    void Set(StateCuberino s) {
        empty = s == StateCuberino::Empty;
        filled = s == StateCuberino::Filled;
        upgrade = s == StateCuberino::Upgrade;
        if (Empty)
            Empty->SetActive(empty);
        if (Filled)
            Filled->SetActive(filled);
        if (Upgrade)
            Upgrade->SetActive(upgrade);
    }
};

} // namespace game
