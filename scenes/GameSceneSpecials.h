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
// The air strike and special attacks (assets/data/attacks.json) with their agents, sounds and
// HUD buttons (the special attack's, the buy-by-advert one, the air strike's level icons, the
// flash and the werewolf's darkening).
void BuildSuperAttacks(engine::Engine& e, game::GameController& gc, const game::hud::RunHud& hud,
                       float floorY);

} // namespace scenes
