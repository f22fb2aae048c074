#pragma once
// The desktop games service's screens: the achievements (each kind with its tiers, unlocked
// ones lit) and the kill-record leaderboard, as a popup over whatever scene is showing. It
// lives on its own canvas that survives scene changes and works with the game frozen.
#include "engine/Object.h"

namespace engine::ui {
class Panel;
}

namespace game {

class LocalGamesService;
struct GamesServiceSettings;

class GamesServiceOverlay : public engine::Component {
public:
    enum class Screen { Achievements, Leaderboard };

    // Opens screen with what store holds now, replacing an open one.
    static GamesServiceOverlay* Open(engine::Engine& e, Screen screen,
                                     const LocalGamesService& store,
                                     const GamesServiceSettings& settings);
    // The open overlay, or nullptr.
    static GamesServiceOverlay* Current();

    Screen screen = Screen::Achievements;
    engine::ui::Panel* popup = nullptr;
    // Shown as unlocked, and shown in all (tiers and singles); leaderboard rows.
    int unlockedShown = 0, achievementsShown = 0, scoresShown = 0;

    void Close();
    // Escape / the back key close it.
    void Update() override;
    void OnDestroy() override;

private:
    static inline GamesServiceOverlay* current = nullptr;
};

} // namespace game
