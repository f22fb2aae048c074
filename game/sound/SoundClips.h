#pragma once
// Gives the sound controller on its object the library's stingers and level musics as soon as
// they are rendered: checked once per frame, never waiting, then it disables itself. Scene
// builders add it beside the SoundController so that building the scene does not wait for the
// music (ClipLibrary::Dress does the same at once, waiting).
#include "engine/Object.h"

namespace game {

class ClipLibrary;

class SoundClips : public engine::Component {
public:
    // The library to take the clips from; ClipLibrary::Shared() when not set (the app loads it
    // as it starts; until then this waits).
    ClipLibrary* library = nullptr;

    // Fills what is ready; disabled once the controller has everything.
    void Update() override;
};

} // namespace game
