#pragma once
// The menu's two games-service buttons.
#include "engine/Object.h"

namespace game {

class SocialButtonController : public engine::Component {
public:
    void showAchievementsButtonPressed();
    void showLeaderboardsButtonPressed();
};

} // namespace game
