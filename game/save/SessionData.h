#pragma once
// What one launch passes from the menus to the game scene: the game type and the chosen story
// level. A singleton that is not persistent by itself: it sits on an object that survives scene
// changes, since the menus set it and the game scene reads it. Nothing is saved; every launch
// starts with Endless, level 0, area 0, progress 0. Main thread only.
#include "engine/Object.h"
#include "game/shared/Enums.h"
#include "game/shared/IProgressStore.h"

namespace game {

class SessionData : public engine::Component, public ISessionData {
public:
    using GameTypes = ::game::GameTypes;

    // The live session, or nullptr before the first one wakes.
    static SessionData* Instance();

    // The game type of the next run; set by the mode selection.
    GameTypes gameType = GameTypes::Endless;
    // Index of the chosen story level; set by the story map.
    int ActualStoryLevel = 0;
    // Area of that level; selects the background of a story run.
    int ActualArea = 0;
    // The level's place in the whole story, 0 to 1; read by the spawner's difficulty curve.
    float ActualLevelTotalProgress = 0;

    GameTypes GetGameType() const override { return gameType; }
    int GetActualStoryLevel() const override { return ActualStoryLevel; }
    int GetActualArea() const override { return ActualArea; }
    float GetActualLevelTotalProgress() const override { return ActualLevelTotalProgress; }

    // Claims the singleton, or destroys this copy's object when another is live.
    void Awake() override;
    // Releases the singleton.
    void OnDestroy() override;
};

} // namespace game
