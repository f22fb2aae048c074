#pragma once
// The smaller collaborators of the run controller, one interface each, named after the role
// of the component that implements it.
#include "engine/Math.h"
#include "game/shared/EventArgs.h"

#include <string_view>

namespace engine {
class Collider;
class Component;
} // namespace engine

namespace game {

// The pickups pool: its spawn clocks stop while paused.
class IPoolOfPickups {
public:
    virtual void Pause() = 0;
    virtual void Resume() = 0;

protected:
    ~IPoolOfPickups() = default;
};

class ISkinManager {
public:
    virtual void SetSkeleton(engine::Component* skeletonAnimation) = 0;
    virtual void SetSkin(int skin) = 0;
    virtual void ChangeSkin(int skin) = 0;
    // Length of the skin table.
    virtual int skinCount() const = 0;

protected:
    ~ISkinManager() = default;
};

// The zombie spawner; waves start after initialize.
class IEnemySpawn {
public:
    virtual void initialize() = 0;

protected:
    ~IEnemySpawn() = default;
};

// The air strike and the characters' special attacks.
class ISuperAttacksController {
public:
    // Button handler of the HUD's air-strike button.
    virtual void AirStrike(Sender sender, const ButtonEventArgs& e) = 0;
    // Offers the air strike when the combo count reaches a level.
    virtual void CheckAirstrike(int combo) = 0;
    // True while the air strike's rain falls.
    virtual bool raining() const = 0;
    // The transformed player touches a zombie (every physics step of the contact; the
    // controller limits the rate).
    virtual void MeleeAttack(engine::Collider* zombie) { (void)zombie; }
    // The revive after an accepted continue: an air strike at the player's position.
    virtual void AirStrikeToContinue() {}

protected:
    ~ISuperAttacksController() = default;
};

class IBackgroundManager {
public:
    virtual void SetBackground(int index) = 0;

protected:
    ~IBackgroundManager() = default;
};

// Scene flow: the hand-over to the loading scene.
class ISceneFlow {
public:
    // Records scene (a SceneNames value) as the one the loading scene opens next.
    virtual void GoNextScene(int scene) = 0;
    // The name of the scene the loading scene opens next; empty when nothing is recorded.
    virtual std::string_view ObtainNextScene() { return {}; }

protected:
    ~ISceneFlow() = default;
};

// Components the run finds on its own object or in the scene for others to use: weapons take
// projectiles from the pool, hit enemies draw blood through the renderer.
class IProjectilePool {
protected:
    virtual ~IProjectilePool() = default;
};
class IBloodRenderer {
public:
    // A spot of blood at position; orientation -1 splashes to the left, 1 to the right.
    virtual void SpawnSpotBlood(engine::Vector3 position, int orientation) = 0;

protected:
    virtual ~IBloodRenderer() = default;
};

} // namespace game
