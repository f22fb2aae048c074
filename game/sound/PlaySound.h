#pragma once
// Plays the audio source of a scene object found by name: meant for designer-bound events
// (a button that makes a sound without code of its own).
#include "engine/Object.h"

#include <string_view>

namespace game {

class PlaySound : public engine::Component {
public:
    // Plays the AudioSource of the active object with that name; nothing when there is no
    // such object or it has no source.
    void SerchAndPlaySound(std::string_view nameOfGameObject);
};

} // namespace game
