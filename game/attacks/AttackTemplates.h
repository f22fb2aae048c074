#pragma once
// The attacks' objects as the game scene places them, with their look: the acid rain (clouds,
// streaks, splashes), the sand storm (a swirl of sand), the thunder cloud with its bolts, the
// zombie minions (the player's skeleton in the zombie's skin), the bats with their fangs and
// the bat manager. Vector shapes and particles only.
#include "engine/Engine.h"
#include "game/attacks/AttacksData.h"

#include <string>

namespace game {

class SandStorm;
class SpaceShip;
class BatManager;

struct AttackTemplates {
    static constexpr const char* Rain = "AcidRain";
    static constexpr const char* Minion = "ZombieMinion";
    static constexpr const char* Bat = "VampireBat";

    // Registers the three templates (rain, minion, bat); floorY is the street's height.
    static void Register(engine::Engine& e, const AttacksSettings& s, float floorY);
    // Scene objects, inactive.
    static SandStorm* CreateSandStorm(engine::Engine& e, const AttacksSettings& s);
    static SpaceShip* CreateCloud(engine::Engine& e, const AttacksSettings& s, float floorY);
    static BatManager* CreateBatManager(engine::Engine& e);
};

} // namespace game
