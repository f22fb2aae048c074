#pragma once
// The run's backdrop: one template per BackgroundTypes member (or story area), of which the
// chosen one is instantiated as the manager's child. The run controller picks it once per run
// (the story area in story mode, the selected character in endless mode).
#include "engine/Object.h"
#include "game/shared/Enums.h"
#include "game/shared/IRunParts.h"

#include <string>
#include <vector>

namespace game {

class BackgroundManager : public engine::Component, public IBackgroundManager {
public:
    // Template names indexed by BackgroundTypes value (then any further story areas).
    std::vector<std::string> BackgroundsPrefabs;

    // Instantiates BackgroundsPrefabs[index] as this object's child, replacing the one shown
    // before; asking again for the one shown keeps it. An index without a background logs an
    // error and shows the first one.
    void SetBackground(int index) override;
    void SetBackground(BackgroundTypes type) { SetBackground(static_cast<int>(type)); }

    // The background shown now, or nullptr; and its index (-1 for none).
    engine::GameObject* current() const { return current_; }
    int currentIndex() const { return currentIndex_; }

private:
    engine::GameObject* current_ = nullptr;
    int currentIndex_ = -1;
};

} // namespace game
