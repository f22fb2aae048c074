#pragma once
// The game scene's characters and special attacks: the persistent character controller and
// skin manager (made by the first game scene of the process), the air strike and the
// characters' special attacks with their agents and HUD buttons.
#include "engine/Engine.h"

namespace game {
class GameController;
class PlayerBehaviour;
namespace hud {
struct RunHud;
}
} // namespace game

namespace scenes {

// The character controller (assets/data/characters.json) and the skin manager, handed to the
// run controller; a --character pick from the command line is selected once per process.
void BuildCharacters(engine::Engine& e, game::GameController& gc);

} // namespace scenes
