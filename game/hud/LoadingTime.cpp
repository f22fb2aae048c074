/*
 * Start settles the scene name and sets a delayed call to NextLevel, which loads it.
 */
#include "game/hud/LoadingTime.h"

#include "engine/Engine.h"
#include "game/shared/IRunParts.h"

namespace game {

void LoadingTime::Start() {
    // With no ISceneFlow found, nextLevelName keeps its set value.
    if (!intro)
        if (ISceneFlow* flow = engine().FindObjectOfType<ISceneFlow>())
            nextLevelName = std::string(flow->ObtainNextScene());
    Invoke("NextLevel", timeToWait, [this] { NextLevel(); });
}

void LoadingTime::NextLevel() {
    engine().LoadScene(nextLevelName);
}

} // namespace game
