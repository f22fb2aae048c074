/*
 * Calls Flip on a zombie whose collider enters the trigger; objects without an EnemyAI are
 * ignored.
 */
#include "game/zombies/ZombieFlipFix.h"

#include "engine/physics/Collider.h"
#include "game/zombies/EnemyAI.h"

namespace game {

void ZombieFlipFix::OnTriggerEnter2D(engine::Collider* other) {
    if (!other)
        return;
    if (auto* zombie = other->gameObject()->GetComponent<EnemyAI>())
        zombie->Flip();
}

} // namespace game
