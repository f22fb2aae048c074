#pragma once
// The objects of the player and its arms as a scene builder places them: templates for the
// twelve weapons, the projectiles of every pool index, the shell casing and the explosion, and
// builders for the player's character, the weapon controller, the casing pool and the
// projectile pool. Designer values come from assets/data/player.json and weapons.json.
#include "engine/Engine.h"
#include "game/shared/Enums.h"
#include "game/weapons/TemplateNames.h"

#include <string>

namespace game {

class CasingPool;
class PlayerBehaviour;
class ProjectilePool;
class WeaponController;

namespace ArmsTemplates {

// Registers every template above (DataError for bad designer data).
void Register(engine::Engine& e);

struct PlayerParts {
    PlayerBehaviour* player = nullptr;
    // The death ray's beam (the weapon controller's LaserOfDeathRay).
    engine::GameObject* deathRay = nullptr;
    // Parent of the right hand's muzzle points, one child per weapon type in WeaponTypes order.
    engine::GameObject* rightMuzzles = nullptr;
};
// The player's character standing at position: skeleton, body, reach trigger, muzzle points of
// both hands, spray cone, death ray beam, blinking eyes.
PlayerParts CreatePlayer(engine::Engine& e, engine::Vector3 position);
WeaponController* CreateWeaponController(engine::Engine& e);
CasingPool* CreateCasingPool(engine::Engine& e);
// The projectile pool, added to owner (the run controller's object, where the weapons find it).
ProjectilePool* AddProjectilePool(engine::GameObject* owner);

} // namespace ArmsTemplates
} // namespace game
