#pragma once
// The splash loader: timeToShowSplash seconds after its object is enabled it opens
// nextSceneToLoad (when loadAutoScene is set).
#include "engine/Object.h"

#include <string>
#include <string_view>

namespace game {

class LoadScene : public engine::Component {
public:
    bool loadAutoScene = true;
    std::string nextSceneToLoad;
    float timeToShowSplash = 2.0f;

    // Schedules LoadScenePresetted when loadAutoScene is set.
    void OnEnable() override;
    void LoadScenePresetted();
    void LoadSceneByName(std::string_view name);
};

} // namespace game
