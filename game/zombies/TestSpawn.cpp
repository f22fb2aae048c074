/*
 * Testing aid that puts a Basic zombie at a chosen place, on request or at a steady interval while
 * automatic spawning is on.
 */
#include "game/zombies/TestSpawn.h"

#include "engine/Engine.h"
#include "game/zombies/EnemySpawn.h"

namespace game {

namespace {
// Moves the shared spawn points themselves, so the spawner's ordinary zombies also start from
// there afterwards.
void MoveSpawnPoints(EnemySpawn* spawner, engine::Transform* to) {
    if (!spawner || !to)
        return;
    const engine::Vector3 p = to->position();
    if (spawner->SpawnPositionA)
        spawner->SpawnPositionA->SetPosition(p);
    if (spawner->SpawnPositionB)
        spawner->SpawnPositionB->SetPosition(p);
}
} // namespace

void TestSpawn::SpawnTesting() {
    EnemySpawn* spawner = EnemySpawn::Get();
    if (!spawner)
        return;
    MoveSpawnPoints(spawner, LocationToSpawn);
    spawner->SpawnBasicEnemyTest();
}

void TestSpawn::CheckBoxTrue() {
    // onof holds the state this call will apply, and it is flipped at the end for the next call.
    autoSpawn = onof;
    if (CheckBox)
        CheckBox->SetActive(onof);
    if (onof) {
        EnemySpawn* spawner = EnemySpawn::Get();
        MoveSpawnPoints(spawner, LocationToSpawn);
        if (spawner)
            spawner->Spawning = false;
    }
    onof = !onof;
}

void TestSpawn::Update() {
    if (!autoSpawn)
        return;
    const float now = static_cast<float>(engine().time().timeSinceLevelLoad);
    if (now > lastSpawnTime) {
        SpawnTesting();
        // Holds the earliest time of the next spawn, not of the last one.
        lastSpawnTime = now + interval;
    }
}

} // namespace game
