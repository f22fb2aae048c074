#pragma once
// The run's sound controller as the zombies and the spawner use it (GameController's
// SoundController, when it is the game's own); nullptr when the scene has none.
#include "game/run/GameController.h"
#include "game/sound/SoundController.h"

namespace game::EnemySounds {

inline SoundController* Get() {
    GameController* gc = GameController::Get();
    return gc ? dynamic_cast<SoundController*>(gc->SoundController) : nullptr;
}

} // namespace game::EnemySounds
