#pragma once
// Plays the player's and the weapons' sounds: through a free source of the run's sound
// controller, or, without one, as a one-shot of a fallback source.
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace game::ArmsSound {

void Play(const engine::ClipRef& clip, float pitch = 1.0f, engine::AudioSource* fallback = nullptr);

} // namespace game::ArmsSound
