#pragma once
// During a story run, which level is played and how far its phases have gone: "LEVEL N" and a
// bar over the normal, horde and boss phases with a notch at each change. Hidden in endless
// runs. Reads the spawner's phase clock each frame; allocates nothing per frame.
#include "engine/Object.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class EnemySpawn;

class StoryLevelIndicator : public engine::Component {
public:
    engine::ui::Text* txtLevel = nullptr;
    engine::ui::Image* fill = nullptr;
    // Notches at the ends of the normal and horde phases.
    engine::ui::Image* notches[2] = {};
    EnemySpawn* spawner = nullptr;
    // 0..1 over the three phases a story level runs through.
    float progress = 0;

    // The session's game type and level.
    void Start() override;
    void LateUpdate() override;

    // Builds it at the top left of the HUD, under the experience.
    static StoryLevelIndicator* Build(engine::Engine& e, engine::Transform* hud,
                                      EnemySpawn* spawner);
};

} // namespace game
