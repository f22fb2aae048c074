#pragma once
// The special weapon's per-character projectile (not called by the game: the projectile pool
// resolves the special shot by character itself).
#include "engine/Object.h"
#include "game/shared/Enums.h"

namespace game {

class SpecialWeapon : public engine::Component {
public:
    // The character whose shot this is, and its projectile kind.
    CharacterType CharacterWeapon = CharacterType::Normal;
    ProjectileType Projectile = ProjectileType::Special;

    // The projectile kind of the selected character's entry after the twelve weapons of the
    // weapon controller; Special when there is no such entry (the controller holds only the
    // twelve weapons, so the index would run past its list).
    ProjectileType SetProjectile();
};

} // namespace game
