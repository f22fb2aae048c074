#pragma once
// The loading scene's timer: it opens the scene the scene flow recorded as next (or, for the
// intro, the scene it was given) timeToWait seconds after the scene starts.
#include "engine/Object.h"

#include <string>

namespace game {

class LoadingTime : public engine::Component {
public:
    float timeToWait = 1.0f;
    std::string nextLevelName;
    // Keep nextLevelName as set by the designer.
    bool intro = false;

    void Start() override;
    // Loads nextLevelName.
    void NextLevel();
};

} // namespace game
