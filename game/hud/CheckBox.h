#pragma once
// The row of upgrade-level dots of a weapon panel: one copy of DotPrefab under this object for
// each entry of the stored weapon levels.
#include "engine/Object.h"

#include <string>

namespace game {

class CheckBox : public engine::Component {
public:
    // Template name of one dot.
    std::string DotPrefab;

    // Makes the dots (before the first frame). Nothing without a progress store or a template.
    void Start() override;
};

} // namespace game
