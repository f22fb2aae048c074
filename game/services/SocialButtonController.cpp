/*
 * Each press looks up the current SocialPlatform instance and forwards to it; while there is none,
 * the press does nothing.
 */
#include "game/services/SocialButtonController.h"

#include "game/services/SocialPlatform.h"

namespace game {

void SocialButtonController::showAchievementsButtonPressed() {
    if (SocialPlatform* s = SocialPlatform::Instance())
        s->ShowAchievements();
}

void SocialButtonController::showLeaderboardsButtonPressed() {
    if (SocialPlatform* s = SocialPlatform::Instance())
        s->showMainLeaderboard();
}

} // namespace game
