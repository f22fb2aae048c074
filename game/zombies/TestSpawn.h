#pragma once
// The testing scene's spawn panel: spawns Basic zombies by hand at one place, or on a timer.
#include "engine/Object.h"

namespace game {

class TestSpawn : public engine::Component {
public:
    // Where the zombies come out.
    engine::Transform* LocationToSpawn = nullptr;
    // The panel's check mark, shown while automatic spawning is on.
    engine::GameObject* CheckBox = nullptr;
    bool autoSpawn = false;
    bool onof = true;
    // Level time of the next automatic spawn.
    float lastSpawnTime = 1;
    // Seconds between automatic spawns.
    float interval = 2;

    // Both spawn points of the spawner become LocationToSpawn; one Basic comes out there.
    void SpawnTesting();
    // Toggles automatic spawning (the check box's click).
    void CheckBoxTrue();

    // Called once per frame: the automatic spawn when it is due.
    void Update() override;
};

} // namespace game
