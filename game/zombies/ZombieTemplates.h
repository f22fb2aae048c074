#pragma once
// The zombie templates ("Enemy Basic", "Enemy Fast", "Enemy Big", "Enemy Ultra"): what a
// designer would have placed on each kind's template object, built from enemies.json. Each
// instance draws its skin and its colour from the kind's lists (the engine's seeded random
// source), so a street of one kind still looks varied. The roots are built active, as a
// designer's template is: each zombie wakes (and its body and colliders enter the world) once
// when its pool makes it, which the pool then deactivates; spawning later only reactivates.
#include "engine/Engine.h"
#include "game/zombies/EnemyData.h"

#include <memory>
#include <string>

namespace game {

// The template name of a pooled kind ("Enemy Basic" ...).
std::string ZombieTemplateName(EnemyTypes kind);

// Registers the four templates (again: the engine keeps the last registration). The data is
// shared by every instance built.
void RegisterZombieTemplates(engine::Engine& e, std::shared_ptr<const EnemiesData> data);

// Builds one zombie of a kind (what the template runs).
engine::GameObject* BuildZombie(engine::Engine& e, const EnemyKindData& kind);

} // namespace game
