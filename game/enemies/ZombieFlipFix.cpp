/*
 * Flips an EnemyAI that enters the trigger; the component is looked for on the collider's own
 * object, not on its parents.
 */
#include "game/enemies/ZombieFlipFix.h"

#include "engine/physics/Collider.h"
#include "game/enemies/EnemyAI.h"

namespace game {

void ZombieFlipFix::OnTriggerEnter2D(engine::Collider* other) {
    if (!other)
        return;
    if (auto* zombie = other->gameObject()->GetComponent<EnemyAI>())
        zombie->Flip();
}

} // namespace game
