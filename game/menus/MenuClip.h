#pragma once
// Gives an audio source its clip from the clip library as soon as the clip is rendered (the
// library renders in the background), and plays it then when asked to before it arrived. A
// headless engine waits for the clip when the scene is built, so runs repeat exactly.
#include "engine/Object.h"

#include <string>
#include <string_view>

namespace engine {
class AudioSource;
}

namespace game {

class MenuClip : public engine::Component {
public:
    engine::AudioSource* source = nullptr;
    std::string clipName;
    // Play as soon as the clip is there (set by PlayWhenReady).
    bool playPending = false;

    // Adds the component (and an AudioSource when the object has none) for clip name.
    static engine::AudioSource* Attach(engine::GameObject* go, std::string_view name,
                                       bool loop = false);
    // Plays now, or when the clip arrives.
    static void PlayWhenReady(engine::AudioSource* source);

    void Update() override;

private:
    bool TryTake();
};

} // namespace game
