#pragma once
// The run's sound controller as the attacks use it; nullptr when the scene has none.
#include "game/run/GameController.h"
#include "game/sound/SoundController.h"

#include <span>

namespace game::AttackSounds {

inline SoundController* Get() {
    GameController* gc = GameController::Get();
    return gc ? dynamic_cast<SoundController*>(gc->SoundController) : nullptr;
}

inline void PlayRandom(std::span<const engine::ClipRef> clips, float speed = 1) {
    if (SoundController* s = Get(); s && !clips.empty())
        s->PlayRandomClip(speed, clips);
}

} // namespace game::AttackSounds
